/*
 * Checks the rules for article lists in their two forms, JSON through validateArticleList and
 * typed records through validateArticles, and the conversion between the two. Both validators
 * report by throwing a UserError, whose text says whether the list, an article or an outline is
 * broken. The helpers build valid JSON, which the cases then change, so a message can be put down
 * to that change.
 */
#include "project/article.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "text/user_error.h"

namespace vellora::project {
namespace {

// Takes j by value, so the caller's JSON is unchanged; an existing member is replaced and a
// missing one added.
Json with(Json j, const char* key, Json value) {
  j[key] = std::move(value);
  return j;
}

// Leaves out the optional outline, searchIntent and featuredImage; cases that need them add them.
// The id is a parameter because ids must be unique within a list and not empty.
Json validArticle(const std::string& id = "art-1") {
  return with(Json::parse(R"({"id":"","title":"T","content":"C","focusKeyword":"k",
    "metaDescription":"m","tone":"t","targetAudience":"a","lsiKeywords":["x"],"contentType":"blog",
    "createdAt":1734567890123,"updatedAt":1734567890124})"),
              "id", id);
}

Json validOutline() {
  return Json::parse(R"({"searchIntent":"i","titles":["a"],"metaDescription":"m",
    "outline":[{"heading":"## H","level":2,"keyPoints":["p"]}],
    "faq":[{"question":"q","answer":"a"}]})");
}

// Turns the outcome into text the table can compare, with an empty string for a valid list.
// Another kind of exception is not caught and fails the test.
std::string failureOf(const Json& list) {
  try {
    validateArticleList(list);
  } catch (const UserError& e) {
    return e.what();
  }
  return "";
}

struct ListCase {
  const char* name;
  // A function, so each case builds its own JSON when its turn comes and can edit it in several
  // steps.
  std::function<Json()> list;
  const char* message;  // "" when the list is valid
};

TEST(ValidateArticleList, GivesTheFirstFailureItMeets) {
  // Order decides when two things are wrong. Articles are checked one after another, so a broken
  // outline in the first is reported before the number 3 that follows it. Within one article the
  // id comes before the outline, so a repeated id hides a broken outline.
  const ListCase cases[] = {
      {"empty list", [] { return Json::array(); }, ""},
      {"object instead of list", [] { return Json::object(); }, kArticleListInvalidMessage},
      {"null", [] { return Json(); }, kArticleListInvalidMessage},
      {"without optional members", [] { return Json::array({validArticle()}); }, ""},
      {"with outline, intent, image and unknown members",
       [] {
         auto a = validArticle();
         a["outline"] = validOutline();
         a["searchIntent"] = 5;  // not validated
         a["featuredImage"] = "https://example.org/p.jpg";
         a["wordCount"] = 12;
         return Json::array({a});
       },
       ""},
      {"element is a list", [] { return Json::array({Json::array()}); }, kArticleBrokenMessage},
      {"element is null", [] { return Json::array({Json()}); }, kArticleBrokenMessage},
      {"empty id", [] { return Json::array({validArticle("")}); }, kArticleBrokenMessage},
      {"same id twice",
       [] {
         return Json::array({validArticle("a"), validArticle("a")});
       },
       kArticleBrokenMessage},
      {"content type video", [] { return Json::array({with(validArticle(), "contentType", "video")}); },
       kArticleBrokenMessage},
      {"keyword list with a number",
       [] {
         return Json::array({with(validArticle(), "lsiKeywords", {"a", 1})});
       },
       kArticleBrokenMessage},
      {"time as text", [] { return Json::array({with(validArticle(), "createdAt", "1")}); }, kArticleBrokenMessage},
      {"title missing",
       [] {
         auto a = validArticle();
         a.erase("title");
         return Json::array({a});
       },
       kArticleBrokenMessage},
      {"outline without faq",
       [] {
         auto o = validOutline();
         o.erase("faq");
         return Json::array({with(validArticle(), "outline", o)});
       },
       kOutlineInvalidMessage},
      {"outline item with text level",
       [] {
         auto o = validOutline();
         // Text "2" is not converted to the number 2.
         o["outline"][0]["level"] = "2";
         return Json::array({with(validArticle(), "outline", o)});
       },
       kOutlineInvalidMessage},
      {"faq entry without answer",
       [] {
         auto o = validOutline();
         o["faq"][0].erase("answer");
         return Json::array({with(validArticle(), "outline", o)});
       },
       kOutlineInvalidMessage},
      {"outline null", [] { return Json::array({with(validArticle(), "outline", nullptr)}); }, kOutlineInvalidMessage},
      {"broken outline first, then a broken article",
       [] {
         auto o = validOutline();
         o["titles"] = "x";
         return Json::array({with(validArticle("a"), "outline", o), Json(3)});
       },
       kOutlineInvalidMessage},
      {"repeated id with a broken outline is a broken article",
       [] {
         auto o = validOutline();
         o["titles"] = "x";
         return Json::array({validArticle("a"), with(validArticle("a"), "outline", o)});
       },
       kArticleBrokenMessage},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf(c.list()), c.message) << c.name;
}

TEST(ArticleJson, RoundTripKeepsEveryMember) {
  auto a = validArticle();
  a["outline"] = validOutline();
  // Members that the typed record has no field for, here and under custom, have to come through
  // it, as must a searchIntent that is a list and a time with a fraction.
  a["outline"]["outline"][0]["note"] = "kept";
  a["searchIntent"] = Json::array({1});
  a["featuredImage"] = "https://example.org/p.jpg";
  a["custom"] = {{"nested", true}};
  a["createdAt"] = 1734567890123.5;
  const Json back = a.get<Article>();
  // Member order is free; every member and value must survive.
  EXPECT_EQ(nlohmann::json::parse(back.dump()), nlohmann::json::parse(a.dump()));
}

TEST(ArticleJson, IntegralTimesStayIntegers) {
  const Json back = validArticle().get<Article>();
  // The text is compared because 1734567890123 and 1734567890123.0 are equal as JSON numbers; only
  // the dump shows the difference.
  EXPECT_EQ(back["createdAt"].dump(), "1734567890123");
}

TEST(ValidateArticles, TypedRecordsFollowTheSameRule) {
  Article ok = sampleArticle(1);
  struct Case {
    const char* name;
    std::function<void(std::vector<Article>&)> change;
    const char* message;
  };
  // NaN and infinity have no form in JSON, so typed records need their own cases for them. A bad
  // time breaks the article, a bad level the outline.
  const Case cases[] = {
      {"sample", [](auto&) {}, ""},
      {"empty id", [](auto& v) { v[0].id.clear(); }, kArticleBrokenMessage},
      {"duplicate", [](auto& v) { v.push_back(v[0]); }, kArticleBrokenMessage},
      {"unknown type", [](auto& v) { v[0].contentType = "video"; }, kArticleBrokenMessage},
      {"time not finite", [](auto& v) { v[0].updatedAt = std::nan(""); }, kArticleBrokenMessage},
      {"level not finite", [](auto& v) { v[0].outline->outline[0].level = INFINITY; }, kOutlineInvalidMessage},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one change from reaching the next.
    std::vector<Article> list{ok};
    c.change(list);
    std::string got;
    try {
      validateArticles(list);
    } catch (const UserError& e) {
      got = e.what();
    }
    EXPECT_EQ(got, c.message) << c.name;
  }
}

TEST(SampleArticle, IsAValidOnboardingArticle) {
  const Article a = sampleArticle(42);
  EXPECT_EQ(a.id, "vellora-onboarding-guide");
  EXPECT_EQ(a.createdAt, 42);
  EXPECT_EQ(a.updatedAt, 42);
  ASSERT_TRUE(a.featuredImage);
  // Starting the backward search at 0 makes this a prefix test.
  EXPECT_EQ(a.featuredImage->rfind("https://", 0), 0u);
  ASSERT_TRUE(a.outline);
  EXPECT_EQ(a.outline->outline.size(), 3u);
  EXPECT_EQ(a.outline->faq.size(), 2u);
  EXPECT_NE(a.outline->faq[1].answer.find("\"+ Tạo Bài Mới\""), std::string::npos);
  EXPECT_NE(a.content.find("\n\n## Giới Thiệu Về Nền Tảng Vellora\n\n"), std::string::npos);
  EXPECT_NE(a.content.find("phần.\n\n## Kiểm"), std::string::npos);
  EXPECT_NE(a.content.find("trái.\n2. **Tạo"), std::string::npos);
  EXPECT_NO_THROW(validateArticleList(Json::array({Json(a)})));
}

}  // namespace
}  // namespace vellora::project
