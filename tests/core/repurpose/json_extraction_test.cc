/*
 * Checks how the JSON part is cut out of a model's reply: a closed fence narrows the text first,
 * the outermost braces narrow it again, and what is left is trimmed.
 */
#include "repurpose/json_extraction.h"

#include <gtest/gtest.h>

namespace vellora::repurpose {
namespace {

// The cut is by position only and does not check the JSON: two objects with prose between them
// come back as one piece. With an upper-case tag the block still begins with "JSON", and the
// braces then remove it. Without a usable pair of braces the trimmed text is returned, so the
// caller's parser must be ready for prose or an empty string.
TEST(ExtractJsonText, KeepsTheObjectOfTheFirstFenceOrOfTheBraces) {
  struct Case {
    std::string name, reply, expected;
  };
  const std::vector<Case> cases = {
      {"bare object, padded", " \n {\"a\": 1}\n\t", "{\"a\": 1}"},
      {"fence marked json with prose around it", "Đây là kết quả:\n```json\n{\"a\": 1}\n```\nChúc bạn thành công!",
       "{\"a\": 1}"},
      {"fence without a tag", "```\n  {\"a\": 1}  \n```", "{\"a\": 1}"},
      {"two fenced blocks use the first", "```json\n{\"a\": 1}\n```\n```json\n{\"b\": 2}\n```", "{\"a\": 1}"},
      {"upper-case tag stays in the block, the braces cut it off", "```JSON\n{\"a\": 1}\n```", "{\"a\": 1}"},
      {"fence without a closing one cuts nothing", "```json\n{\"a\": 1}", "{\"a\": 1}"},
      {"unclosed fence with no braces stays whole", "```json\nkhông có gì", "```json\nkhông có gì"},
      {"prose inside the fence before the object", "```json\nKết quả: {\"a\": {\"b\": 2}} xong\n```",
       "{\"a\": {\"b\": 2}}"},
      {"a closing brace before the only opening one", "} rồi {", "} rồi {"},
      {"no braces at all", "  chỉ là văn xuôi  ", "chỉ là văn xuôi"},
      {"an empty fenced block", "``````", ""},
      {"a fence right after the tag", "```json```", ""},
      {"white space only", " \n\u00a0", ""},
      {"outermost braces across several objects", "{\"a\":1} và {\"b\":2}", "{\"a\":1} và {\"b\":2}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(extractJsonText(c.reply), c.expected);
  }
}

}  // namespace
}  // namespace vellora::repurpose
