/*
 * Checks the redact and url-check commands through the built program: exact output for usable
 * input, and exit code 2 for bad input or arguments.
 */
#include <gtest/gtest.h>

#include "cli/run_cli.h"

namespace vellora {
namespace {

using testing::runCli;

// Longer secrets must win, or "abcdefgh-long" would leave "-long" behind. "abcdefgh%20x" is the
// percent-encoded form of "abcdefgh x" and is hidden too. The empty and one-letter secrets are
// skipped, so the final "b" stays.
TEST(RedactCli, WritesTheRedactedTextExactly) {
  const auto result = runCli(
      {"redact"},
      R"({"text":"token=abcdefgh-long, abcdefgh, abcdefgh%20x, b\n","secrets":["abcdefgh","abcdefgh-long","abcdefgh x","","b"]})");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "token=[ẩn], [ẩn], [ẩn], b\n");
}

TEST(RedactCli, UnusableInputIsAUsageError) {
  for (const char* input :
       {"not json", "[]", R"({"text":"t"})", R"({"text":1,"secrets":[]})", R"({"text":"t","secrets":[1]})"}) {
    const auto result = runCli({"redact"}, input);
    EXPECT_EQ(result.exitCode, 2) << input;
    EXPECT_TRUE(result.out.empty()) << input;
    EXPECT_FALSE(result.err.empty()) << input;
  }
}

// Plain http is allowed for localhost but refused for example.com, and so is an address with a
// login in it. A refusal is still an answer, so both verdicts exit 0.
TEST(UrlCheckCli, SaysRefusedOrAllowed) {
  const struct {
    const char* address;
    const char* verdict;
  } cases[] = {{"https://shop.example.com/api", "allowed"},   {"example.com\n", "allowed"},
               {"http://localhost:8080/hook\r\n", "allowed"}, {"http://example.com", "refused"},
               {"https://u:p@example.com", "refused"},        {"", "allowed"}};
  for (const auto& c : cases) {
    const auto result = runCli({"url-check"}, c.address);
    EXPECT_EQ(result.exitCode, 0) << c.address;
    EXPECT_EQ(result.out, c.verdict) << c.address;
  }
}

TEST(UrlCheckCli, TakesNoArguments) {
  const auto result = runCli({"url-check", "https://example.com"});
  EXPECT_EQ(result.exitCode, 2);
}

}  // namespace
}  // namespace vellora
