// vellora-cli prompt / outline-parse / repair-json / generate, run as a child process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ai/outline_prompt.h"
#include "ai/section_prompts.h"
#include "cli/run_cli.h"
#include "core/ai/fake_gemini.h"
#include "text/failure_sentences.h"
#include "text/json.h"

namespace vellora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using vellora::testing::runCli;

// A final newline adds no extra entry: "a\n" gives one line. A blank line in the middle stays as
// an empty string, which Json::parse refuses.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(PromptCli, WritesEachKindsPromptExactly) {
  struct Case {
    const char* kind;
    const char* input;
    std::string expected;
  };
  // The expected text comes from the prompt builders, so these rows check how JSON fields map to
  // arguments, not the wording. Fields left out take defaults: an empty list, empty strings, and
  // 300 for wordCountTarget.
  const Case cases[] = {
      {"outline", R"({"focusKeyword":"cà phê","lsiKeywords":["rang","xay"],"tone":"vui","targetAudience":"sv"})",
       ai::buildOutlinePrompt("cà phê", {"rang", "xay"}, "vui", "sv")},
      {"outline", R"({"focusKeyword":"k"})", ai::buildOutlinePrompt("k", {}, "", "")},
      {"intro", R"({"title":"Trà \"ngon\""})", ai::buildIntroPrompt("Trà \"ngon\"")},
      {"section", R"({"focusKeyword":"k","sectionTitle":"S","keyPoints":["a","b"],"tone":"t","wordCountTarget":450})",
       ai::buildSectionPrompt({"k", "S", {"a", "b"}, "t", 450})},
      {"section", R"({"focusKeyword":"k","sectionTitle":"S"})", ai::buildSectionPrompt({"k", "S", {}, "", 300})},
  };
  for (const auto& c : cases) {
    const auto r = runCli({"prompt", c.kind}, c.input);
    EXPECT_EQ(r.exitCode, 0) << c.kind << r.err;
    // Compared whole, so even a newline added after the prompt would fail.
    EXPECT_EQ(r.out, c.expected) << c.kind;
  }
}

TEST(PromptCli, RefusesBadUsageWithExitTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
    const char* errorPart;
  };
  // errorPart is what stderr must mention. The lsiKeywords and wordCountTarget rows also lack
  // focusKeyword, yet the message has to name the field with the wrong type: a string where a list
  // belongs, or 2.5 where a whole number does.
  const Case cases[] = {
      {{"prompt"}, "{}", "usage"},
      {{"prompt", "poem"}, "{}", "unknown prompt kind: poem"},
      {{"prompt", "intro"}, "[1]", "JSON object"},
      {{"prompt", "intro"}, "{not json", "JSON object"},
      {{"prompt", "outline"}, R"({"lsiKeywords":"a, b"})", "lsiKeywords"},
      {{"prompt", "section"}, R"({"wordCountTarget":2.5})", "wordCountTarget"},
      {{"outline-parse", "extra"}, "{}", "no arguments"},
      {{"generate", "--base-url"}, R"({"prompt":"p"})", "usage"},
      {{"generate", "--base-url", "http://example.com"}, R"({"prompt":"p","apiKey":"k"})", "HTTPS"},
      {{"generate"}, R"({"apiKey":"k"})", "prompt"},
      {{"generate"}, R"({"prompt":"p","activeKeyIndex":"1"})", "activeKeyIndex"},
      {{"generate"}, R"({"prompt":"p","apiKeys":["a",2]})", "apiKeys"},
      {{"generate"}, R"({"prompt":"p","jsonMode":1})", "jsonMode"},
  };
  for (const auto& c : cases) {
    const auto r = runCli(c.args, c.input);
    EXPECT_EQ(r.exitCode, 2) << c.args[0] << " " << c.input;
    EXPECT_THAT(r.err, HasSubstr(c.errorPart)) << c.input;
    // A refused call leaves standard output empty, so a pipe reading it receives nothing.
    EXPECT_EQ(r.out, "");
  }
}

TEST(OutlineCli, ParsesAndRepairs) {
  // The input sits in a Markdown fence and omits most fields. The result must still have every
  // field, with level 2 and empty keyPoints filled in for the heading.
  const auto parsed = runCli({"outline-parse"}, "```json\n{\"titles\":[\"T\"],\"outline\":[{\"heading\":\"H\"}]}\n```");
  ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
  EXPECT_EQ(Json::parse(parsed.out), Json::parse(R"({"searchIntent":"","titles":["T"],"metaDescription":"",)"
                                                 R"("outline":[{"heading":"H","level":2,"keyPoints":[]}],"faq":[]})"));
  // Text with no JSON in it still gives an outline, an empty one.
  const auto prose = runCli({"outline-parse"}, "không có JSON");
  EXPECT_EQ(Json::parse(prose.out)["outline"], Json::array());

  // The words before the brace and the dangling comma go, and the open array and object are
  // closed. Empty input becomes an empty object.
  const auto repaired = runCli({"repair-json"}, "Kết quả: {\"a\": [\"x\", ");
  EXPECT_EQ(repaired.exitCode, 0);
  EXPECT_EQ(repaired.out, "{\"a\": [\"x\"]}");
  EXPECT_EQ(runCli({"repair-json"}, "").out, "{}");
}

TEST(GenerateCli, PrintsTheReplyAndOneJsonLinePerRotation) {
  ai::testing::FakeGemini server;
  const std::string a = "AIzaCliKeyA-9f8e7d", b = "AIzaCliKeyB-1a2b3c", c = "AIzaCliKeyC-4d5e6f";
  // The server chooses its answer by key, so the order of rotation decides what the command sees:
  // a and b both fail over, and c replies with text.
  server.on(a, {429, "quota for " + a});
  server.on(b, {200, "", true});
  server.on(c, ai::testing::textReply("Xin chào\n"));
  const Json input = {{"prompt", "Chào"},
                      {"apiKeys", {a, b, c}},
                      {"activeKeyIndex", 0},
                      {"model", "gemini-1.5-flash"},
                      {"jsonMode", true}};
  const auto r = runCli({"generate", "--base-url", server.url()}, input.dump());

  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The reply's own newline comes through once; a second one would fail here.
  EXPECT_EQ(r.out, "Xin chào\n");
  std::vector<Json> rotations;
  // Every line on stderr has to be JSON: anything else makes the parse throw and the test fail.
  for (const auto& line : lines(r.err)) rotations.push_back(Json::parse(line));
  // Starting at index 0, the 429 moves the call to key 1 with the quota reason, and b's failure
  // moves it to key 2 with the broader one. Two moves for three keys, so c's success adds no line.
  EXPECT_THAT(rotations,
              ElementsAre(Json{{"previousIndex", 0}, {"nextIndex", 1}, {"reason", "Quota Exceeded"}},
                          Json{{"previousIndex", 1}, {"nextIndex", 2}, {"reason", "Quota or Network Failover"}}));
  // The first request is the one made with key a; it already carries the model in its path and
  // jsonMode as the response type.
  EXPECT_EQ(server.requests().at(0).path, "/v1beta/models/gemini-1.5-flash:generateContent");
  EXPECT_EQ(Json::parse(server.requests().at(0).body)["generationConfig"]["responseMimeType"], "application/json");
}

TEST(GenerateCli, AFailedCallExitsOneWithItsRedactedMessage) {
  ai::testing::FakeGemini server;
  const std::string key = "AIzaCliSecret-000111222";
  // The server repeats the key in its error text, so the message would leak it unless the command
  // masks it.
  server.on(key, {403, "key " + key + " is not allowed"});
  const auto r = runCli({"generate", "--base-url", server.url()}, Json{{"prompt", "p"}, {"apiKey", key}}.dump());
  EXPECT_EQ(r.exitCode, 1);
  // The sentence, then what Gemini said (its key hidden) on a line of its own.
  EXPECT_EQ(r.err, std::string(text::failureSentence(text::FailureKind::kKeyRefused)) +
                       "\nGemini API Error (403): key [ẩn] is not allowed\n");
  EXPECT_EQ(r.out, "");

  // A key of only spaces counts as no key. The request count below is still the 1 from the first
  // call, so this run sent nothing.
  const auto noKey = runCli({"generate", "--base-url", server.url()}, R"({"prompt":"p","apiKeys":["  "]})");
  EXPECT_EQ(noKey.exitCode, 1);
  EXPECT_EQ(noKey.err, "Vui lòng cài đặt ít nhất một Google Gemini API Key trong phần Cài Đặt.\n");
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace vellora
