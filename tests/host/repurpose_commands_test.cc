// repurpose_article through the command table, against a fake HTTP client standing in for
// Gemini and a project kept in memory: what the page gets back, what it hears of a key
// rotation, and that no key reaches it on any road.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

namespace vellora::host {

// Declared by hand at this level, because inside the unnamed namespace it would be a separate
// function without a body.
void registerRepurposeCommands(CommandTable& table, HostServices& services);

namespace {

// Long, distinct texts, so that finding one in a reply or an event can only mean that the key
// leaked.
const std::string kFirstKey = "AIzaFirstRecognisableKey-111";
const std::string kSecondKey = "AIzaSecondRecognisableKey-222";

// Answers as Gemini would: 429 (echoing the key) for every key but the working one.
class FakeGemini : public net::HttpClient {
 public:
  net::HttpOutcome send(const net::HttpRequest& request) override {
    const std::string key = testing::geminiKeyOf(request);
    // Recorded before the answer is chosen, so refused keys are listed too and the list shows the
    // order of the attempts.
    keysTried.push_back(key);
    return key == workingKey ? testing::geminiReply(reply) : testing::geminiQuotaRefusal(key);
  }

  std::vector<std::string> keysTried;
  // The second key works and the first does not, so by default every run that starts on the first
  // key has to rotate once.
  std::string workingKey = kSecondKey;
  std::string reply;
};

class RepurposeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.http = gemini_;
    services_.emitEvent = [this](const std::string& name, const Json& payload) { events_.push_back({name, payload}); };
    // Jobs are only collected here; call runs them after the dispatch, on the test's own thread.
    services_.runInBackground = [this](std::function<void()> job) { jobs_.push_back(std::move(job)); };
    services_.network = std::make_shared<NetworkLanes>();
    // The client is handed the event callback, so emitEvent has to be set above this line for key
    // rotations to be recorded. The host name lies in a reserved domain that never resolves, and
    // the fake client answers in its place.
    services_.gemini = makePageGeminiClient(gemini_, "https://gemini.invalid", services_.emitEvent);

    storage::ProjectData data;
    data.articles = {testing::testArticle("a1", "Trà xanh", "# Trà xanh\n\nBài viết.")};
    // The first key is both the head of the pool and the active one, which fixes the order in
    // which the keys are tried.
    data.settings.geminiApiKeys = {kFirstKey, kSecondKey};
    data.settings.geminiApiKey = kFirstKey;
    loop_ = testing::openInMemoryProject(services_, data);
    registerRepurposeCommands(table_, services_);
  }

  // Dispatches one call, runs its background work, and returns the one outcome.
  CommandOutcome call(const Json& args, const std::string& name = "repurpose_article") {
    const testing::AwaitedAnswer answer;
    table_.dispatch(name, args, true, answer.reply());
    // The exchange empties jobs_ before the loop starts, so a job that posts another cannot change
    // the vector being walked. Such a follow-up job stays queued until the next call.
    for (auto& job : std::exchange(jobs_, {})) job();
    // Waits for the reply, as part of the work may finish on a network lane and not in the jobs
    // just run.
    return answer.wait();
  }

  void expectNoKeyIn(const std::string& text) {
    EXPECT_EQ(text.find(kFirstKey), std::string::npos) << text;
    EXPECT_EQ(text.find(kSecondKey), std::string::npos) << text;
  }

  std::shared_ptr<FakeGemini> gemini_ = std::make_shared<FakeGemini>();
  HostServices services_;
  std::shared_ptr<storage::ProjectSaveLoop> loop_;
  CommandTable table_;
  std::vector<std::function<void()>> jobs_;
  std::vector<std::pair<std::string, Json>> events_;
};

TEST_F(RepurposeCommand, RunsTheKindAndMovesTheActiveKeyWithoutTellingThePageTheKey) {
  gemini_->reply = R"({"hook": "H", "body": "B", "hashtags": ["#a"]})";
  const CommandOutcome outcome = call({{"articleId", "a1"}, {"kind", "social"}, {"platform", "linkedin"}});
  ASSERT_TRUE(outcome.value) << outcome.error;
  EXPECT_EQ((*outcome.value)["hook"], "H");
  // The refused key comes first and the working one second, with no further attempt.
  EXPECT_EQ(gemini_->keysTried, (std::vector<std::string>{kFirstKey, kSecondKey}));

  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].first, "gemini-key-rotated");
  // The page is told positions in the pool and a reason, which is enough to show the rotation
  // without either key.
  EXPECT_EQ(events_[0].second, Json({{"previousIndex", 0}, {"nextIndex", 1}, {"reason", "Quota Exceeded"}}));
  const project::AppSettings settings = loop_->settings();
  // The rotation is written to the project's settings too, so the next run starts with the key
  // that worked.
  EXPECT_EQ(settings.activeKeyIndex, 1);
  EXPECT_EQ(settings.geminiApiKey, kSecondKey);
}

TEST_F(RepurposeCommand, AFailureReachesThePageWithTheKindsPrefixAndNoKey) {
  // Matches neither key, so each attempt ends in a 429 and the run fails for lack of quota.
  gemini_->workingKey = "none";
  const CommandOutcome outcome = call({{"articleId", "a1"}, {"kind", "newsletter"}});
  ASSERT_FALSE(outcome.value);
  EXPECT_EQ(outcome.error, "Lỗi tạo email: " + std::string(text::failureSentence(text::FailureKind::kQuota)));
  // rfind with position 0 only looks at the very start, so this tests a prefix.
  EXPECT_EQ(outcome.details.rfind("Gemini API Error (429): ", 0), 0u) << outcome.details;
  // The refusal echoes the key, so the marker shows that the key was replaced inside the text and
  // that the details were not simply left out.
  EXPECT_NE(outcome.details.find("[ẩn]"), std::string::npos);
  expectNoKeyIn(outcome.error + outcome.details);
  for (const auto& [name, payload] : events_) expectNoKeyIn(payload.dump());
}

TEST_F(RepurposeCommand, AnAppliedRewriteIsPreviewedWithWordCountsAndCanBeUndone) {
  const project::Article before = *loop_->article("a1");
  // Both versions count four words: Trà, xanh, Bài, viết against Mới, Một, hai, ba. The heading
  // signs and asterisks are not words.
  const Json rewrite = {{"articleId", "a1"}, {"markdown", "## Mới\n\nMột **hai** ba."}};
  EXPECT_EQ(call(rewrite, "repurpose_rewrite_preview").value,
            Json({{"title", "Trà xanh"}, {"words", 4}, {"newWords", 4}}));

  const CommandOutcome applied = call(rewrite, "repurpose_apply_rewrite");
  ASSERT_TRUE(applied.value) << applied.error;
  EXPECT_EQ(loop_->article("a1")->content, "## Mới\n\nMột **hai** ba.");
  // Undone through the project itself, which shows that the undoId in the reply is the one the
  // replacements know.
  services_.project->requireReplacements()->undo((*applied.value)["undoId"].get<std::uint64_t>());
  EXPECT_EQ(*loop_->article("a1"), before);
  EXPECT_EQ(call({{"articleId", "gone"}, {"markdown", "x"}}, "repurpose_apply_rewrite").error,
            "Không tìm thấy bài viết.");
}

TEST_F(RepurposeCommand, RefusesWhatItCannotRun) {
  struct Case {
    Json args;
    std::string error;
  };
  // Each row breaks one rule: an unknown kind, a missing article id, an unknown tone, a negative
  // duration and an article that does not exist.
  const std::vector<Case> cases = {
      {{{"articleId", "a1"}, {"kind", "tiktok"}}, "`kind` must be rewrite, video, social or newsletter"},
      {{{"kind", "video"}}, "`articleId` must be text"},
      {{{"articleId", "a1"}, {"kind", "rewrite"}, {"tone", "sarcastic"}},
       "tone must be one of expert, conversational, comparison, action_driven"},
      {{{"articleId", "a1"}, {"kind", "video"}, {"durationSeconds", -5}},
       "durationSeconds must be a whole number of seconds from 0 to 86400"},
      {{{"articleId", "gone"}, {"kind", "video"}}, "Không tìm thấy bài viết."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.dump());
    const CommandOutcome outcome = call(c.args);
    EXPECT_FALSE(outcome.value);
    EXPECT_EQ(outcome.error, c.error);
  }
  // All of these are refused before a request goes out, so a bad argument costs no quota.
  EXPECT_TRUE(gemini_->keysTried.empty());

  // Swaps in a session with no open project after registration. The command has to read the
  // project at each call, or it would go on using the old one.
  services_.project = std::make_shared<ProjectSession>("", nullptr);
  EXPECT_EQ(call({{"articleId", "a1"}, {"kind", "video"}}).error, "Dữ liệu chưa được mở.");
}

}  // namespace
}  // namespace vellora::host
