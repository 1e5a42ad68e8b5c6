/*
 * Checks the nesting limit on JSON text and the two parse functions that apply it, one by throwing
 * and one by returning a discarded value. The generated texts sit at kMaxJsonDepth or just past
 * it, so an off-by-one in the count shows.
 */
#include "text/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vellora {
namespace {

std::string nestedLists(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Depth 2 gives {"a":{"a":1}}; the scalar in the middle adds no level.
std::string nestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += R"({"a":)";
  text += "1";
  text += std::string(depth, '}');
  return text;
}

TEST(JsonDepth, CountsArraysAndObjectsButNotTheTextInStrings) {
  struct Case {
    const char* what;
    std::string text;
    bool tooDeep;
  };
  // In the siblings case the outer list adds 1 to kMaxJsonDepth - 1 and lands on the limit, which
  // fails if closing brackets do not lower the count. In the last case the string ends after its
  // escaped backslash, so the lists behind it count and end up one too deep.
  const Case cases[] = {
      {"a scalar", "1", false},
      {"lists at the limit", nestedLists(kMaxJsonDepth), false},
      {"lists past the limit", nestedLists(kMaxJsonDepth + 1), true},
      {"objects at the limit", nestedObjects(kMaxJsonDepth), false},
      {"objects past the limit", nestedObjects(kMaxJsonDepth + 1), true},
      {"siblings do not add up", "[" + nestedLists(kMaxJsonDepth - 1) + "," + nestedLists(kMaxJsonDepth - 1) + "]",
       false},
      {"brackets inside a string", R"([")" + std::string(100000, '[') + R"("])", false},
      {"an escaped quote keeps the string open", R"(["\"[[[[", 1])", false},
      {"an escaped backslash ends before the quote", "[\"\\\\\"," + nestedLists(kMaxJsonDepth) + "]", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nestsDeeperThan(c.text), c.tooDeep) << c.what;
  }
}

TEST(JsonDepth, ParsingRefusesATextPastTheLimitBeforeBuildingIt) {
  const std::string deep = nestedObjects(200000);
  try {
    (void)parseJson(deep);
    FAIL() << "parsed";
  } catch (const JsonTooDeep& e) {
    EXPECT_STREQ(e.what(), kJsonTooDeepMessage);
  }
  EXPECT_TRUE(parseJsonOrDiscarded(deep).is_discarded());
  EXPECT_TRUE(parseJsonOrDiscarded("{").is_discarded());
  // An ordinary syntax error keeps the library's own type, so callers can tell it from excessive
  // depth.
  EXPECT_THROW((void)parseJson("{"), Json::parse_error);
  // Members stay in the order of the text: sorting would put "a" first.
  EXPECT_EQ(parseJson(R"({"b":1,"a":[2]})").dump(), R"({"b":1,"a":[2]})");
  // At the limit the value can be copied and written without trouble.
  const Json atLimit = parseJson(nestedLists(kMaxJsonDepth));
  const Json copy = atLimit;
  EXPECT_EQ(copy.dump(), nestedLists(kMaxJsonDepth));
}

}  // namespace
}  // namespace vellora
