/*
 * Checks the JSON helpers from two sides: the nesting limit, and the agreement of writeJson with
 * the library's own dump. The depth tests feed nestsDeeperThan, parseJson and parseJsonOrDiscarded
 * with texts built by the two nesting helpers, at kMaxJsonDepth and past it. The writer test
 * builds random values from a fixed seed, so that a failing round can be repeated, and compares
 * the two outputs byte for byte.
 */
#include "text/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vellora {
namespace {

std::string nestedLists(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Wraps the scalar 1 in depth objects: depth 2 gives {"a":{"a":1}}. The scalar adds no level but
// is needed, since a member must have a value.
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
  // In the siblings row the outer list adds one level to lists of kMaxJsonDepth - 1, so the
  // deepest point is exactly the limit; a counter that did not drop at closing brackets would call
  // it too deep. In the last row the string holds one escaped backslash, so the next quote closes
  // it and the lists behind it count, 1 + kMaxJsonDepth levels.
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
  // This variant reports both failures, too deep and malformed, as a discarded value, while
  // parseJson tells them apart by exception type.
  EXPECT_TRUE(parseJsonOrDiscarded(deep).is_discarded());
  EXPECT_TRUE(parseJsonOrDiscarded("{").is_discarded());
  EXPECT_THROW((void)parseJson("{"), Json::parse_error);
  // Member order survives the round trip: b stays ahead of a, which a sorting object type would
  // swap.
  EXPECT_EQ(parseJson(R"({"b":1,"a":[2]})").dump(), R"({"b":1,"a":[2]})");
  // At the limit the value can be copied and written without trouble.
  const Json atLimit = parseJson(nestedLists(kMaxJsonDepth));
  const Json copy = atLimit;
  EXPECT_EQ(copy.dump(), nestedLists(kMaxJsonDepth));
}

// writeJson gives dump's text for every kind of value, and refuses what dump refuses.
TEST(WriteJson, WritesWhatDumpWrites) {
  std::mt19937 rng(9);
  const std::string pieces[] = {"a",
                                "Việt",
                                "\"",
                                "\\",
                                "/",
                                "\b",
                                "\t",
                                "\n",
                                "\f",
                                "\r",
                                std::string(1, '\0'),
                                "\x01",
                                "\x1F",
                                "\x7F",
                                "\xC2\xA0",
                                "\xF0\x9D\x94\xB8",
                                "                "};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), len(0, 40), kind(0, 9);
  const auto text = [&] {
    std::string s;
    for (std::size_t n = len(rng); n > 0; --n) s += pieces[pick(rng)];
    return s;
  };
  // Past depth 3 the modulus leaves only the scalar cases 0 to 5, which ends the recursion. Above
  // that, 6 and 7 give objects and 8 and 9 lists, with at most three children.
  std::function<Json(int)> value = [&](int depth) -> Json {
    switch (depth > 3 ? kind(rng) % 6 : kind(rng)) {
      case 0:
        return text();
      case 1:
        // The cast to signed comes first; subtracting from the unsigned result would wrap around
        // instead of going negative.
        return static_cast<std::int64_t>(rng()) - 1000000;
      case 2:
        return std::vector<double>{2.0, -0.0, 1e300, 0.1, 1734567890000.0}[rng() % 5];
      case 3:
        return rng() % 2 == 0;
      case 4:
        return nullptr;
      case 5:
        return static_cast<std::uint64_t>(rng());
      case 6:
      case 7: {
        Json object = Json::object();
        for (std::size_t n = rng() % 4; n > 0; --n) object[text()] = value(depth + 1);
        return object;
      }
      default: {
        Json array = Json::array();
        for (std::size_t n = rng() % 4; n > 0; --n) array.push_back(value(depth + 1));
        return array;
      }
    }
  };
  for (int round = 0; round < 3000; ++round) {
    const Json v = value(0);
    ASSERT_EQ(writeJson(v), v.dump());
  }
  // The value stops two bytes into a three-byte character; the next line puts an invalid byte in a
  // key, so both positions are covered.
  EXPECT_THROW((void)writeJson(Json{{"content", "\xE1\xBB"}}), Json::type_error);
  EXPECT_THROW((void)writeJson(Json{{"\xFF", 1}}), Json::type_error);
}

}  // namespace
}  // namespace vellora
