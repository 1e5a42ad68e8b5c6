/*
 * Checks how a model's reply, which may be fenced, cut off or malformed, becomes an
 * ArticleOutline. stripJsonFence() removes the wrapping, repairTruncatedJson() closes what was
 * left open, and normaliseOutline() turns parsed JSON into typed fields. When the repaired text
 * still does not parse, salvageOutline() picks fields out of the raw text. parseOutlineReply() is
 * tested as the path through these steps, and each helper is also tested alone.
 */
#include "ai/outline_reply_parser.h"

#include <gtest/gtest.h>

namespace vellora::ai {
namespace {

const char* kFullReply = R"({
  "searchIntent": "Informational: người đọc muốn học",
  "titles": ["Tiêu đề một", "Tiêu đề hai"],
  "metaDescription": "Mô tả",
  "outline": [
    {"heading": "## Mục một", "level": 2, "keyPoints": ["a", "b"]},
    {"heading": "### Mục con", "level": 3, "keyPoints": ["c"]}
  ],
  "faq": [{"question": "Hỏi?", "answer": "Đáp."}]
})";

TEST(ParseOutlineReply, ReadsAFencedReplyAsIfUnwrapped) {
  const auto plain = parseOutlineReply(kFullReply);
  // The wrappings differ in the letter case of the language tag, in having no tag, in the line
  // breaks around the JSON, and in spaces outside the fence. Each has to give the same outline as
  // the bare text.
  for (const std::string& fenced :
       {"```json\n" + std::string(kFullReply) + "\n```", "  ```JSON " + std::string(kFullReply) + "```\n",
        "```\n" + std::string(kFullReply) + "\n```  "}) {
    EXPECT_EQ(parseOutlineReply(fenced), plain) << fenced;
  }
  EXPECT_EQ(plain.searchIntent, "Informational: người đọc muốn học");
  EXPECT_EQ(plain.titles, (std::vector<std::string>{"Tiêu đề một", "Tiêu đề hai"}));
  ASSERT_EQ(plain.outline.size(), 2u);
  EXPECT_EQ(plain.outline[1].heading, "### Mục con");
  EXPECT_EQ(plain.outline[1].level, 3);
  ASSERT_EQ(plain.faq.size(), 1u);
  EXPECT_EQ(plain.faq[0].answer, "Đáp.");
}

TEST(ParseOutlineReply, RepairsAReplyCutOffInsideTheThirdItem) {
  // The text stops inside a string, five levels deep. The repair has to add a quote, then close
  // the key point list, the item, the outline list and the object, in that order.
  const std::string cut = R"({"searchIntent":"ý định","titles":["T1"],"outline":[
    {"heading":"Một","level":2,"keyPoints":["a"]},
    {"heading":"Hai","level":3,"keyPoints":["b","c"]},
    {"heading":"Ba","level":2,"keyPoints":["điểm bị cắt gi)";
  const auto outline = parseOutlineReply(cut);
  ASSERT_EQ(outline.outline.size(), 3u);
  EXPECT_EQ(outline.outline[0].heading, "Một");
  EXPECT_EQ(outline.outline[1].keyPoints, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(outline.outline[2].heading, "Ba");
  // The unfinished key point is kept as far as it goes, so a cut reply loses only the text that
  // never arrived.
  EXPECT_EQ(outline.outline[2].keyPoints, (std::vector<std::string>{"điểm bị cắt gi"}));
  EXPECT_EQ(outline.titles, (std::vector<std::string>{"T1"}));
  EXPECT_TRUE(outline.faq.empty());
}

TEST(ParseOutlineReply, ProseWithoutBracesGivesAnEmptyOutline) {
  // Text without a brace is repaired to an empty object, which parses. Salvage is therefore not
  // reached, and its default intent does not appear in the result.
  const auto outline = parseOutlineReply("Xin lỗi, tôi không thể giúp việc này.");
  EXPECT_EQ(outline, project::ArticleOutline{});
}

TEST(ParseOutlineReply, SalvagesWhatRepairCannotMend) {
  // A brace inside a key point and a stray closer: the repaired text still does not parse.
  const std::string broken = R"(Dàn ý: {"SearchIntent": "Mua \"rẻ\" nhất", "titles": [" A ", "", "B"],
    "metaDescription": "M", "outline": [{"heading": " H1 ", "x": 1, "level": 0},
    {"heading": "", "level": 3}, {"heading": "H3", "level": 3} ]] garbage {
    "faq": [{"question": " Q ", "answer": ""}, {"question": "Q2"} , {"answer": "A2"}])";
  const auto outline = parseOutlineReply(broken);
  // The key is written "SearchIntent" in the input, so the salvage search ignores letter case. It
  // also resolves the escaped quotes inside the value.
  EXPECT_EQ(outline.searchIntent, "Mua \"rẻ\" nhất");
  // Titles are trimmed and the empty one is dropped.
  EXPECT_EQ(outline.titles, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(outline.metaDescription, "M");
  // Three headings go in and two come out, because the empty one is skipped.
  ASSERT_EQ(outline.outline.size(), 2u);
  EXPECT_EQ(outline.outline[0].heading, "H1");
  // The input says level 0, which is not accepted as a heading level and becomes 2.
  EXPECT_EQ(outline.outline[0].level, 2);
  EXPECT_EQ(outline.outline[1].heading, "H3");
  EXPECT_EQ(outline.outline[1].level, 3);
  EXPECT_TRUE(outline.outline[1].keyPoints.empty());
  ASSERT_EQ(outline.faq.size(), 2u);
  // Questions keep their surrounding spaces, unlike titles and headings.
  EXPECT_EQ(outline.faq[0].question, " Q ");
  EXPECT_EQ(outline.faq[0].answer, "");
  EXPECT_EQ(outline.faq[1].question, "Q2");
  // "Q2" and "A2" stand in different objects. Salvage pairs questions and answers in the order
  // they appear, so the second of each end up together.
  EXPECT_EQ(outline.faq[1].answer, "A2");
}

TEST(SalvageOutline, StartsFromItsDefaultIntent) {
  EXPECT_EQ(salvageOutline("nothing here").searchIntent, "Tìm hiểu thông tin và các bước On-Page SEO toàn diện");
  // The digits are far beyond what an integer type can hold. The overflow must neither throw nor
  // yield a huge level, so the default of 2 is used.
  EXPECT_EQ(
      salvageOutline(
          R"("heading": "x", "level": 99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999)")
          .outline.at(0)
          .level,
      2);
}

// A value of the wrong type is replaced by a default and does not reject the rest of the reply.
// Unknown fields such as "extra" are ignored.
TEST(NormaliseOutline, KeepsOnlyWellTypedValues) {
  const auto outline = normaliseOutline(Json::parse(R"({
    "searchIntent": 5, "titles": "not a list", "metaDescription": null,
    "outline": [{"keyPoints": ["a", 3, "b"]}, 7, {"heading": "", "level": "3"}, {"heading": "X", "level": 2.5}],
    "faq": [{"question": "Q", "answer": 1}, "no"],
    "extra": true})"));
  EXPECT_EQ(outline.searchIntent, "");
  EXPECT_TRUE(outline.titles.empty());
  // List entries keep their place even when they are not objects: the bare 7 becomes an item with
  // the placeholder heading and level 2. Salvage differs here, as it drops empty headings.
  ASSERT_EQ(outline.outline.size(), 4u);
  EXPECT_EQ(outline.outline[0].heading, "Mục nội dung");
  EXPECT_EQ(outline.outline[0].level, 2);
  // The number among the key points is left out, and the strings around it stay in order.
  EXPECT_EQ(outline.outline[0].keyPoints, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(outline.outline[1].heading, "Mục nội dung");
  // The level here is the string "3", which is not converted, so the default applies.
  EXPECT_EQ(outline.outline[2].level, 2);
  // A fractional level is kept as it is, and the check below shows that it also survives the way
  // back to JSON. Storing levels as integers would break both.
  EXPECT_EQ(outline.outline[3].level, 2.5);
  ASSERT_EQ(outline.faq.size(), 2u);
  EXPECT_EQ(outline.faq[0].answer, "");
  EXPECT_EQ(outline.faq[1].question, "");
  EXPECT_EQ(Json(outline)["outline"][3]["level"], 2.5);
  // A top-level array holds none of the named fields, so the result equals an empty outline.
  EXPECT_EQ(normaliseOutline(Json::parse("[1,2]")), project::ArticleOutline{});
}

TEST(RepairTruncatedJson, ClosesWhatWasLeftOpen) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Text before the first brace is dropped, and a trailing comma is removed before the closers are
  // added. In "{"a": [1}]" the early brace does not match the open list and closes nothing; the
  // bracket then closes the list, and the object, still open, gets a brace. That output is still
  // not valid JSON, which is the kind of text salvage is for.
  const Case cases[] = {
      {"no braces at all", "{}"},
      {"  preface {\"a\": [1, 2", "{\"a\": [1, 2]}"},
      {"{\"a\": \"open str", "{\"a\": \"open str\"}"},
      {"{\"a\": [1, 2, ", "{\"a\": [1, 2]}"},
      {"{\"a\": {\"b\": 1,}, ", "{\"a\": {\"b\": 1}}"},
      {"{\"s\": \"x, ]\"", "{\"s\": \"x ]\"}"},
      {"{\"q\": \"say \\\"hi", "{\"q\": \"say \\\"hi\"}"},
      {"{\"a\": [1}]", "{\"a\": [1}]}"},
      {"{\"done\": true}", "{\"done\": true}"},
  };
  for (const auto& c : cases) EXPECT_EQ(repairTruncatedJson(c.in), c.out) << c.in;
}

TEST(StripJsonFence, RemovesOpenerAndCloser) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Opener and closer are removed independently, so a reply cut off before its closing fence is
  // still unwrapped. In the fourth case only the fence at the very end goes, and the one in the
  // middle stays.
  const Case cases[] = {
      {"```json\n{}\n```", "{}"},
      {"```Json{}```", "{}"},
      {"```\n{}", "{}"},
      {"{} ``` trailing ```", "{} ``` trailing"},
      {"  {\"a\":1}  ", "{\"a\":1}"},
  };
  for (const auto& c : cases) EXPECT_EQ(stripJsonFence(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vellora::ai
