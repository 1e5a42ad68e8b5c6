// Every kind of failure a writer meets with a server reaches the page as the command's prefix and
// one plain sentence in the interface language, the server's own words only in the details.
#include "text/failure_sentences.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_table.h"
#include "command_test_support.h"
#include "host_services.h"
#include "net/http_client.h"
#include "page_gemini_client.h"
#include "vault/credential_store.h"

namespace vellora::host {

void registerAiCommands(CommandTable& table, HostServices& services);
void registerPublishCommands(CommandTable& table, HostServices& services);

namespace {

using text::FailureKind;

const std::string kKey = "AIzaFailureSentencesKey-0123456789";

// Answers every request with one outcome: a reply, or a transport failure of a kind.
class OneAnswer : public net::HttpClient {
 public:
  net::HttpOutcome send(const net::HttpRequest&) override { return outcome; }
  // Set by the test before each call. The request is ignored, so however many a command sends,
  // they all get this same answer.
  net::HttpOutcome outcome;
};

// The server did answer, whatever the status: a response is present and the transport error is
// empty. Even a 503 therefore counts as ok() on the outcome, which the key test's prefix below
// depends on.
net::HttpOutcome reply(long status, std::string statusText, std::string body) {
  net::HttpResponse response;
  response.status = status;
  response.statusText = std::move(statusText);
  response.body = std::move(body);
  return {response, ""};
}

// No response at all, only the transport's own words and the kind of failure they stand for.
net::HttpOutcome unreachable(FailureKind kind, std::string said) { return {std::nullopt, std::move(said), kind}; }

// One fake client sits behind both the Gemini client and the WordPress commands, so changing its
// outcome steers either path without touching the services.
class FailureSentences : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.http = http_;
    services_.emitEvent = [](const std::string&, const Json&) {};
    testing::runJobsAtOnce(services_);
    // Takes emitEvent as an argument, so the line that sets it has to come first.
    services_.gemini = makePageGeminiClient(http_, "https://gemini.invalid", services_.emitEvent);
    services_.credentials = testing::memoryCredentials();
    storage::ProjectData data;
    // No title and no body, only a keyword, which is enough for the outline command to reach the
    // server and fail there.
    data.articles = {testing::testArticle("a1", "", "", "trà xanh")};
    data.settings.geminiApiKeys = {kKey};
    // Also creates the session, since none was set, and so comes before the commands are
    // registered.
    loop_ = testing::openInMemoryProject(services_, data);
    registerAiCommands(table_, services_);
    registerPublishCommands(table_, services_);
  }

  // Starts from the current settings and changes the language alone, so the Gemini key survives
  // the switch.
  void speak(const std::string& language) {
    loop_->setSettings([&](project::AppSettings s) {
      s.language = language;
      return s;
    });
  }

  std::shared_ptr<OneAnswer> http_ = std::make_shared<OneAnswer>();
  HostServices services_;
  std::shared_ptr<storage::ProjectSaveLoop> loop_;
  CommandTable table_;
};

TEST_F(FailureSentences, EachKindIsOneSentenceInTheInterfaceLanguageWithTheServersWordsAsDetails) {
  const std::string apiKeyRefusal =
      R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key."}})";
  struct Case {
    const char* what;
    net::HttpOutcome answer;
    FailureKind kind;
    // The server's or transport's own words, expected apart from the sentence and the same in both
    // languages.
    std::string details;
  };
  // For an HTTP answer the details are the status and the raw body; for a transport failure they
  // are its text unchanged. Three different statuses, 400, 401 and 403, must all end in the same
  // key-refused sentence.
  const Case gemini[] = {
      {"key refused (400)", reply(400, "Bad Request", apiKeyRefusal), FailureKind::kKeyRefused,
       "Gemini API Error (400): " + apiKeyRefusal},
      {"key refused (401)", reply(401, "Unauthorized", "no"), FailureKind::kKeyRefused, "Gemini API Error (401): no"},
      {"key refused (403)", reply(403, "Forbidden", "denied"), FailureKind::kKeyRefused,
       "Gemini API Error (403): denied"},
      {"quota", reply(429, "Too Many Requests", "RESOURCE_EXHAUSTED"), FailureKind::kQuota,
       "Gemini API Error (429): RESOURCE_EXHAUSTED"},
      {"model not found", reply(404, "Not Found", "models/x is not found"), FailureKind::kModelNotFound,
       "Gemini API Error (404): models/x is not found"},
      {"server busy", reply(503, "Service Unavailable", "overloaded"), FailureKind::kServerBusy,
       "Gemini API Error (503): overloaded"},
      {"no connection", unreachable(FailureKind::kNoConnection, "Couldn't connect to server"),
       FailureKind::kNoConnection, "Couldn't connect to server"},
      {"name not found", unreachable(FailureKind::kNameNotFound, "Could not resolve host: x.invalid"),
       FailureKind::kNameNotFound, "Could not resolve host: x.invalid"},
      {"time-out", unreachable(FailureKind::kTimedOut, "Máy chủ không trả lời trong 300 giây."), FailureKind::kTimedOut,
       "Máy chủ không trả lời trong 300 giây."},
      {"TLS", unreachable(FailureKind::kTls, "SSL certificate problem: self-signed certificate"), FailureKind::kTls,
       "SSL certificate problem: self-signed certificate"},
  };
  // Here the details carry the status line, followed by the message field when the body is JSON.
  // The HTML body of the 404 has no such field, so its details stop at "HTTP 404 Not Found".
  const Case wordpress[] = {
      {"WordPress 401", reply(401, "Unauthorized", R"({"message":"Sai mật khẩu."})"),
       FailureKind::kWordPressUnauthorized, "HTTP 401 Unauthorized: Sai mật khẩu."},
      {"WordPress 403", reply(403, "Forbidden", R"({"message":"Không có quyền."})"), FailureKind::kWordPressForbidden,
       "HTTP 403 Forbidden: Không có quyền."},
      {"WordPress 404", reply(404, "Not Found", "<html>"), FailureKind::kWordPressNotFound, "HTTP 404 Not Found"},
  };
  const Json site = {
      {"siteUrl", "https://blog.example"}, {"username", "admin"}, {"applicationPassword", "abcd efgh ijkl mnop"}};
  // Only the sentence follows the language. The prefixes expected below are Vietnamese in both
  // rounds.
  for (const std::string language : {"vi", "en"}) {
    speak(language);
    for (const Case& c : gemini) {
      SCOPED_TRACE(language + ", " + c.what);
      http_->outcome = c.answer;
      // Taken from the same function the program uses, so the test checks which kind was chosen
      // and in which language, not the wording itself.
      const std::string sentence(text::failureSentence(c.kind, language));
      const CommandOutcome outline = testing::callCommand(table_, "generate_outline", {{"articleId", "a1"}});
      EXPECT_EQ(outline.error, "Lỗi tạo dàn ý AI: " + sentence);
      EXPECT_EQ(outline.details, c.details);
      // A failed key test is a result, not a rejected command: the message and details come inside
      // the value. Position 0 is the one key in the settings.
      const CommandOutcome keyTest = testing::callCommand(table_, "test_api_key", {{"position", 0}, {"model", "m"}});
      ASSERT_TRUE(keyTest.value) << keyTest.error;
      // The prefix depends on whether a response came: a 429 gives "Lỗi (429): ", while a failed
      // connection has no status to show and gives "Không thể kết nối: ".
      const std::string keyTestPrefix =
          c.answer.ok() ? "Lỗi (" + std::to_string(c.answer.response->status) + "): " : "Không thể kết nối: ";
      EXPECT_EQ((*keyTest.value)["message"], keyTestPrefix + sentence) << "one line";
      EXPECT_EQ((*keyTest.value)["details"], c.details);
    }
    for (const Case& c : wordpress) {
      SCOPED_TRACE(language + ", " + c.what);
      http_->outcome = c.answer;
      const CommandOutcome tested = testing::callCommand(table_, "test_wordpress_connection", {{"record", site}});
      ASSERT_TRUE(tested.value) << tested.error;
      // Reads the status without checking for a response, so each WordPress case must be an HTTP
      // answer. A transport failure in that list would need its own expected text.
      EXPECT_EQ((*tested.value)["message"], "Lỗi xác thực WordPress (" + std::to_string(c.answer.response->status) +
                                                "): " + std::string(text::failureSentence(c.kind, language)));
      EXPECT_EQ((*tested.value)["details"], c.details);
    }
  }
}

}  // namespace
}  // namespace vellora::host
