// The AI commands through the command table, against a fake HTTP client standing in for
// Gemini (it echoes the key it was sent in every reply) and a project kept in memory: what the
// page gets back and hears, and that no key reaches it on any road.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "command_table.h"
#include "command_test_support.h"
#include "host_services.h"
#include "net/http_client.h"
#include "network_lanes.h"
#include "page_gemini_client.h"
#include "project_session.h"
#include "storage/project_save_loop.h"
#include "text/failure_sentences.h"
#include "vault/credential_store.h"

namespace vellora::host {

// Declared by hand, so it must match the definition's parameters exactly; a mismatch shows up only
// at link time.
void registerAiCommands(CommandTable& table, HostServices& services);

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Two distinct, recognisable texts, so a plain substring search can tell which key leaked or was
// tried.
const std::string kFirstKey = "AIzaFirstAiHostKey-0a1b2c";
const std::string kSecondKey = "AIzaSecondAiHostKey-3d4e5f";

// Replies in turn with `script` (the text of a successful reply, or "" for a 429 that names
// the key); after the script, every key gets a 429 that names it.
class EchoingGemini : public net::HttpClient {
 public:
  // Notes the key before running onSend, and picks the reply after it, so a hook sees the current
  // request already counted in keysTried. A GET is answered as a model listing but still uses up
  // one place in the script.
  net::HttpOutcome send(const net::HttpRequest& request) override {
    const std::string key = testing::geminiKeyOf(request);
    keysTried.push_back(key);
    if (onSend) onSend();
    // Past the end of the script the text is empty, which turns into a quota refusal below; an
    // empty script therefore refuses every key.
    const std::string text = next < script.size() ? script[next] : "";
    ++next;
    if (request.method == "GET") {
      net::HttpResponse response;
      response.status = listingStatus;
      response.body =
          listingStatus == 200
              ? R"({"models":[{"name":"models/gemini-x-flash","supportedGenerationMethods":["generateContent"]}]})"
              : "listing refused for " + key;
      // A refused listing carries the key in its body, so the test fails if the command passes
      // that body on unmasked.
      return {response, ""};
    }
    return text.empty() ? testing::geminiQuotaRefusal(key) : testing::geminiReply(text);
  }

  std::vector<std::string> script;
  // Counts every request and is not reset between commands; a test that replays the script must
  // set it back to 0.
  std::size_t next = 0;
  long listingStatus = 200;
  std::vector<std::string> keysTried;
  std::function<void()> onSend;  // while a request is in flight
};

class AiCommands : public ::testing::Test {
 protected:
  // Order matters: emitEvent must be set before the Gemini client is built from it, and the
  // services are filled and the project opened before the commands are registered.
  void SetUp() override {
    services_.http = gemini_;
    services_.emitEvent = [this](const std::string& name, const Json& payload) { events_.push_back({name, payload}); };
    // The task is not run, only reported as a failure, so an AI command that used this pool would
    // be caught instead of quietly passing.
    services_.runInBackground = [](std::function<void()>) { ADD_FAILURE() << "an AI call ran on the editor's pool"; };
    services_.network = std::make_shared<NetworkLanes>();
    services_.gemini = makePageGeminiClient(gemini_, "https://gemini.invalid", services_.emitEvent);

    storage::ProjectData data;
    project::Article article = testing::testArticle("a1", "Trà xanh", "Bản cũ", "trà xanh");
    project::ArticleOutline outline;
    // One section only, so writing the article takes two requests: the opening and this section.
    outline.outline = {{"Lợi ích", 2, {"sức khỏe"}, Json::object()}};
    article.outline = outline;
    data.articles = {article};
    // Two keys allow exactly one useful rotation, from index 0 to index 1.
    data.settings.geminiApiKeys = {kFirstKey, kSecondKey};
    loop_ = testing::openInMemoryProject(services_, data);
    registerAiCommands(table_, services_);
  }

  CommandOutcome call(const std::string& name, const Json& args) {
    const CommandOutcome outcome = testing::callCommand(table_, name, args);
    // Keeps whatever the page would receive, the value or else the error with its details, for the
    // key search at the end.
    seenByPage_.push_back(outcome.value ? outcome.value->dump() : outcome.error + outcome.details);
    return outcome;
  }

  // Call this last in a test: it searches the events and answers gathered so far, so anything sent
  // later goes unchecked.
  void expectNoKeyReachedThePage() {
    for (const auto& [name, payload] : events_) seenByPage_.push_back(name + payload.dump());
    for (const auto& text : seenByPage_) {
      EXPECT_EQ(text.find(kFirstKey), std::string::npos) << text;
      EXPECT_EQ(text.find(kSecondKey), std::string::npos) << text;
    }
  }

  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    // The payload is added for "ai-writing" only, because true or false is what tells its two
    // events apart; progress events stay as bare names.
    for (const auto& [name, payload] : events_) names.push_back(name == "ai-writing" ? name + payload.dump() : name);
    return names;
  }

  std::shared_ptr<EchoingGemini> gemini_ = std::make_shared<EchoingGemini>();
  HostServices services_;
  std::shared_ptr<storage::ProjectSaveLoop> loop_;
  CommandTable table_;
  std::vector<std::pair<std::string, Json>> events_;
  std::vector<std::string> seenByPage_;
};

TEST_F(AiCommands, GenerateOutlineStoresTheOutlineAfterARotationAndCanBeUndone) {
  // A full copy taken before the command, so the undo check covers every compared field and not
  // just the outline.
  const project::Article before = *loop_->article("a1");
  // The empty first entry refuses the first key, and the retry with the second key gets the
  // outline.
  gemini_->script = {"",
                     R"({"titles":["Trà xanh cho người mới"],"outline":[{"heading":"A","level":2,"keyPoints":[]}]})"};
  const CommandOutcome outcome = call("generate_outline", {{"articleId", "a1"}});
  ASSERT_TRUE(outcome.value) << outcome.error;
  EXPECT_EQ((*outcome.value)["status"], "done");
  EXPECT_EQ((*outcome.value)["article"]["title"], "Trà xanh") << "the title the writer typed stays";
  EXPECT_EQ(loop_->article("a1")->outline->titles, std::vector<std::string>{"Trà xanh cho người mới"});
  EXPECT_EQ(gemini_->keysTried, (std::vector<std::string>{kFirstKey, kSecondKey}));
  services_.project->requireReplacements()->undo((*outcome.value)["undoId"].get<std::uint64_t>());
  EXPECT_EQ(*loop_->article("a1"), before);

  const auto rotated =
      std::find_if(events_.begin(), events_.end(), [](const auto& e) { return e.first == "gemini-key-rotated"; });
  ASSERT_NE(rotated, events_.end());
  EXPECT_EQ(rotated->second, Json({{"previousIndex", 0}, {"nextIndex", 1}, {"reason", "Quota Exceeded"}}));
  // The rotation must also reach the project's settings, where geminiApiKey follows the active
  // index.
  EXPECT_EQ(loop_->settings().activeKeyIndex, 1);
  EXPECT_EQ(loop_->settings().geminiApiKey, kSecondKey);
  expectNoKeyReachedThePage();
}

TEST_F(AiCommands, WriteArticleRaisesTheFlagForTheRunOnly) {
  gemini_->script = {"Mở đầu.", "Nội dung."};
  const CommandOutcome outcome = call("write_article", {{"articleId", "a1"}});
  ASSERT_TRUE(outcome.value) << outcome.error;
  EXPECT_EQ((*outcome.value)["status"], "written");
  EXPECT_EQ(loop_->article("a1")->content, "# Trà xanh\n\nMở đầu.\n\n## Lợi ích\n\nNội dung.\n\n");
  EXPECT_THAT(eventNames(), ElementsAre("ai-writing{\"writing\":true}", "ai-writing-progress", "ai-writing-progress",
                                        "ai-writing{\"writing\":false}"));
  // Index 2 is the second progress event: 0 is the raised flag and 1 the progress of the opening,
  // which counts as section 1 of 2.
  EXPECT_EQ(events_[2].second, Json({{"articleId", "a1"}, {"section", 2}, {"total", 2}}));
  EXPECT_EQ(call("ai_writing_state", Json::object()).value, Json({{"writing", false}}));
}

// The model quoting a key of the pool or a stored connection password gives article text
// without them: the stored content holds the marker instead.
TEST_F(AiCommands, AKeyOrPasswordTheModelQuotesIsNotStoredAsContent) {
  const auto credentials = testing::memoryCredentials();
  const std::string password = "wp-app-pass-host-7e21";
  // Waiting on get() makes sure the password is stored before the article is written.
  credentials
      ->save("wordpress", {{"siteUrl", "https://blog.example"}, {"username", "u"}, {"applicationPassword", password}})
      .get();
  // Replaces the client from SetUp with one that knows the credentials. The commands are already
  // registered, so this works only if they look the client up in services_ on each call.
  services_.gemini = makePageGeminiClient(gemini_, "https://gemini.invalid", services_.emitEvent, nullptr, credentials);
  // One secret from each source: the key from the project's pool, the password from the credential
  // store.
  gemini_->script = {"Khóa của bạn: " + kFirstKey + ".", "Mật khẩu " + password + "."};
  const CommandOutcome outcome = call("write_article", {{"articleId", "a1"}});
  ASSERT_TRUE(outcome.value) << outcome.error;
  EXPECT_EQ(loop_->article("a1")->content, "# Trà xanh\n\nKhóa của bạn: [ẩn].\n\n## Lợi ích\n\nMật khẩu [ẩn].\n\n");
}

TEST_F(AiCommands, StopWritingEndsTheRunAfterTheRequestInFlightAndKeepsTheArticle) {
  // A stop with nothing running must also leave no trace, or the run below would end before its
  // first request.
  EXPECT_EQ(call("stop_writing", Json::object()).value, Json({{"stopping", false}})) << "nothing runs";
  gemini_->script = {"Mở đầu.", "Nội dung."};
  std::optional<CommandOutcome> stopped;
  // Runs inside send(), so the stop arrives while the first request is open. The guard sends it
  // once only, even if more requests followed.
  gemini_->onSend = [&] {
    if (!stopped) stopped = call("stop_writing", Json::object());
  };
  const CommandOutcome outcome = call("write_article", {{"articleId", "a1"}});
  ASSERT_TRUE(stopped && stopped->value);
  EXPECT_EQ(*stopped->value, Json({{"stopping", true}}));
  EXPECT_EQ(outcome.value, Json({{"status", "stopped"}}));
  // The opening's request was allowed to finish, but the section was never asked for, and the
  // finished opening is not stored.
  EXPECT_EQ(gemini_->keysTried.size(), 1u);
  EXPECT_EQ(loop_->article("a1")->content, "Bản cũ");
  EXPECT_FALSE(loop_->aiWriting());

  gemini_->onSend = nullptr;
  // Replays both replies. Left at 1, the opening would get "Nội dung." and the section a quota
  // refusal.
  gemini_->next = 0;
  EXPECT_EQ((*call("write_article", {{"articleId", "a1"}}).value)["status"], "written")
      << "the next run is not stopped";
}

TEST_F(AiCommands, FailuresReachThePageWithTheirPrefixAndNoKey) {
  // With no script both keys are refused: the call rotates from 0 to 1, fails there too, and the
  // new index stays.
  const CommandOutcome outline = call("generate_outline", {{"articleId", "a1"}});
  const std::string quota(text::failureSentence(text::FailureKind::kQuota));
  EXPECT_EQ(outline.error, "Lỗi tạo dàn ý AI: " + quota);
  EXPECT_THAT(outline.details, HasSubstr("Gemini API Error (429): "));
  // The fake's refusal names the key, so the marker here proves it was masked and not that the
  // details were dropped.
  EXPECT_THAT(outline.details, HasSubstr("[ẩn]"));
  EXPECT_EQ(loop_->settings().activeKeyIndex, 1) << "a rotation is kept when the call fails";
  const CommandOutcome writing = call("write_article", {{"articleId", "a1"}});
  EXPECT_EQ(writing.error, "Lỗi quá trình AI viết bài: " + quota);
  EXPECT_FALSE(loop_->aiWriting());
  EXPECT_EQ(loop_->article("a1")->content, "Bản cũ");

  gemini_->listingStatus = 403;
  EXPECT_THAT(call("list_models", {{"position", 1}}).error, HasSubstr("Không thể lấy danh sách model (403): "));
  EXPECT_EQ(gemini_->keysTried.back(), kSecondKey);
  // A refused key is a normal result of this command: it answers a value with success false and
  // not an error.
  const CommandOutcome test = call("test_api_key", {{"position", 0}, {"model", "custom"}, {"customModelId", "x"}});
  ASSERT_TRUE(test.value);
  EXPECT_EQ((*test.value)["success"], false);
  expectNoKeyReachedThePage();
}

TEST_F(AiCommands, RefusesWhatItCannotRun) {
  // Position 5 is well formed but past the two stored keys, so the answer is a sentence for the
  // writer. A negative position fails the argument check instead and names the argument.
  EXPECT_EQ(call("list_models", {{"position", 5}}).error, "Vui lòng thêm ít nhất một API Key trước khi quét mô hình.");
  EXPECT_EQ(call("test_api_key", {{"position", 5}, {"model", "gemini-2.5-pro"}}).error,
            "Vui lòng cài đặt ít nhất một Google Gemini API Key trong phần Cài Đặt.");
  EXPECT_THAT(call("list_models", {{"position", -1}}).error, HasSubstr("position"));
  EXPECT_THAT(call("test_api_key", {{"position", 0}}).error, HasSubstr("model"));
  EXPECT_THAT(call("generate_outline", Json::object()).error, HasSubstr("articleId"));
  // An unknown article is a status and not an error, and the writing flag must not stay raised.
  EXPECT_EQ(call("write_article", {{"articleId", "gone"}}).value, Json({{"status", "missing"}}));
  EXPECT_FALSE(loop_->aiWriting());
  // Covers everything above: each refusal came before any request was sent.
  EXPECT_TRUE(gemini_->keysTried.empty());

  // Raised by hand to stand for a run in progress, which a second write_article must not join or
  // replace.
  loop_->setAiWriting(true);
  EXPECT_EQ(call("write_article", {{"articleId", "a1"}}).value, Json({{"status", "busy"}}));
  EXPECT_EQ(call("model_catalogue", Json::object()).value->size(), 8u);
}

}  // namespace
}  // namespace vellora::host
