// Inputs nested far past any record: every command that reads JSON from outside refuses or
// tolerates them with a sentence instead of running out of stack.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/run_cli.h"
#include "core/publish/fake_target.h"
#include "text/json.h"

namespace vellora {
namespace {

using publish::testing::FakeTarget;
using vellora::testing::runCli;

// 100,000 levels in 200 KB, put where a member's value goes.
std::string deepValue() { return std::string(100000, '[') + std::string(100000, ']'); }

// Each case buries the deep value in otherwise well-formed input, so the depth alone decides the
// result. An exit code of 2 goes with the sentence on standard error, while backup-check exits 0
// and reports the same sentence inside its JSON answer.
TEST(HostileInputCli, DeeplyNestedInputGetsASentenceNotACrash) {
  const std::string deep = deepValue();
  const auto dir = std::filesystem::temp_directory_path() / "vellora-hostile-docx";
  std::filesystem::create_directories(dir);
  const std::string article =
      R"({"id":"a1","title":"T","content":"x","focusKeyword":"","metaDescription":"","tone":"","targetAudience":"",)"
      R"("lsiKeywords":[],"contentType":"blog","createdAt":1,"updatedAt":1,"more":)" +
      deep + "}";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::string out;  // compared when not empty
    std::string err;  // compared when not empty
  };
  // The outline-parse cases pin no text, only exit code 0 and output that parses. The truncated
  // one keeps the first 150,000 characters, which is all 100,000 opening brackets and 50,000
  // closing ones, so 50,000 arrays and the outer object stay open.
  const std::vector<Case> cases = {
      {"backup-check",
       {"backup-check"},
       R"({"app":"vellora","articles":[)" + article + "]}",
       0,
       Json{{"ok", false}, {"error", kJsonTooDeepMessage}}.dump(),
       ""},
      {"docx", {"docx", dir.string()}, article, 2, "", std::string(kJsonTooDeepMessage) + "\n"},
      {"seo", {"seo"}, R"({"title":)" + deep + "}", 2, "", std::string(kJsonTooDeepMessage) + "\n"},
      {"redact", {"redact"}, R"({"text":"a","secrets":)" + deep + "}", 2, "", std::string(kJsonTooDeepMessage) + "\n"},
      {"outline-parse", {"outline-parse"}, R"({"searchIntent":"ý định","titles":)" + deep + "}", 0, "", ""},
      {"outline-parse truncated",
       {"outline-parse"},
       R"({"searchIntent":"ý định","titles":)" + deep.substr(0, 150000),
       0,
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = runCli(c.args, c.input);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (!c.out.empty()) {
      EXPECT_EQ(r.out, c.out);
    }
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err);
    }
    // Exit code 0 promises JSON on standard output, so it is parsed here even for the cases that
    // compare no text. The message is cut to 200 bytes because a failing output could be as large
    // as the input.
    if (c.exitCode == 0) {
      EXPECT_FALSE(parseJsonOrDiscarded(r.out).is_discarded()) << r.out.substr(0, 200);
    }
  }
  std::filesystem::remove_all(dir);
}

// The reply has a success status and balanced brackets, so nothing but its depth can make it
// unreadable.
TEST(HostileInputCli, ADeeplyNestedServerReplyIsAnUnreadableReply) {
  FakeTarget target;
  target.answer({201, deepValue()});
  struct Case {
    const char* target;
    Json record;
  };
  const std::vector<Case> cases = {
      {"wordpress", {{"siteUrl", target.url()}, {"username", "admin"}, {"applicationPassword", "aaaa bbbb"}}},
      {"haravan", {{"shopDomain", target.url()}, {"accessToken", "hrv-token-1"}}},
      {"webhook", {{"webhookUrl", target.url("/hook")}, {"secretToken", "whk-token-1"}}},
  };
  const Json request = {{"title", "Tiêu đề"}, {"content", "B"}, {"status", "draft"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const auto r = runCli({"publish", c.target}, Json{{"record", c.record}, {"request", request}}.dump());
    // The assertion ends the test when the output is not JSON, and parseJson below relies on that.
    ASSERT_FALSE(parseJsonOrDiscarded(r.out).is_discarded()) << r.err;
    const Json out = parseJson(r.out);
    // A webhook takes any 2xx reply as delivered; the others need a readable reply.
    EXPECT_EQ(out["success"], std::string(c.target) == "webhook") << r.out;
    EXPECT_EQ(r.exitCode, out["success"] == true ? 0 : 1);
  }
}

// 1e999 follows the JSON grammar but is beyond the range of a double, so reading it fails on the
// value and not on the syntax. The command must still answer with its own sentence.
TEST(HostileInputCli, ANumberTooLargeToReadIsBadInputInTheCommandsWords) {
  const auto r = runCli({"redact"}, R"({"text":"a","secrets":[1e999]})");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "redact: standard input is not JSON\n");
}

}  // namespace
}  // namespace vellora
