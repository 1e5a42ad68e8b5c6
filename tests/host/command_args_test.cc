/*
 * Checks the argument checks that guard command calls. Each check takes the arguments as Json and
 * answers nothing when they fit, or a sentence naming the offending argument. A table covers the
 * single checks, and a second test covers allOf, which chains them.
 */
#include "command_args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vellora::host {
namespace {

struct CheckCase {
  const char* what;
  ArgumentCheck check;
  Json args;
  // Empty when the check must pass, otherwise the exact sentence expected.
  std::optional<std::string> failure;
};

// The rows mark the edges: position 0, an empty text and an empty list all pass. For an optional
// argument, absent and null differ: leaving "update" out passes, null fails. Arguments that are
// not an object get the same sentence as a missing member.
TEST(CommandArgs, EachCheckPassesWhatItRequiresAndNamesTheArgumentOtherwise) {
  const CheckCase cases[] = {
      {"article id", requireArticleId, {{"articleId", "a"}}, std::nullopt},
      {"article id a number", requireArticleId, {{"articleId", 1}}, "`articleId` must be text"},
      {"article id missing", requireArticleId, Json::object(), "`articleId` must be text"},
      {"arguments no object", requireArticleId, Json::array(), "`articleId` must be text"},
      {"position 0", requirePosition, {{"position", 0}}, std::nullopt},
      {"position negative", requirePosition, {{"position", -1}}, "`position` must be a whole number from 0"},
      {"position fractional", requirePosition, {{"position", 1.5}}, "`position` must be a whole number from 0"},
      {"record", requireRecord, {{"record", Json::object()}}, std::nullopt},
      {"record text", requireRecord, {{"record", "x"}}, "`record` must be an object"},
      {"text", requireText("query"), {{"query", ""}}, std::nullopt},
      {"text null", requireText("query"), {{"query", nullptr}}, "`query` must be text"},
      {"text list", requireTextList("blocks"), {{"blocks", {"a", "b"}}}, std::nullopt},
      {"text list empty", requireTextList("blocks"), {{"blocks", Json::array()}}, std::nullopt},
      {"text list with a number",
       requireTextList("blocks"),
       {{"blocks", {"a", 2}}},
       "`blocks` must be a list of texts"},
      {"one of", requireOneOf("status", {"draft", "publish"}), {{"status", "publish"}}, std::nullopt},
      {"none of",
       requireOneOf("status", {"draft", "publish"}),
       {{"status", "x"}},
       "`status` must be \"draft\" or \"publish\""},
      {"none of three", requireOneOf("kind", {"a", "b", "c"}), Json::object(), "`kind` must be \"a\", \"b\" or \"c\""},
      {"optional bool absent", optionalBool("update"), Json::object(), std::nullopt},
      {"optional bool null", optionalBool("update"), {{"update", nullptr}}, "`update` must be true or false"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.args), c.failure) << c.what;
}

TEST(CommandArgs, AllOfAnswersTheFirstFailureInOrder) {
  // The order given here is the order of reporting. {"version": -1} breaks all three checks, yet
  // only articleId is named; once that is present, version is named although blocks is still
  // missing.
  const ArgumentCheck check = allOf(requireArticleId, requireCount("version"), requireTextList("blocks"));
  EXPECT_EQ(check({{"articleId", "a"}, {"version", 1}, {"blocks", Json::array()}}), std::nullopt);
  EXPECT_EQ(check({{"version", -1}}), "`articleId` must be text");
  EXPECT_EQ(check({{"articleId", "a"}, {"version", -1}}), "`version` must be a whole number from 0");
  EXPECT_EQ(check({{"articleId", "a"}, {"version", 1}}), "`blocks` must be a list of texts");
}

}  // namespace
}  // namespace vellora::host
