/*
 * Checks what leaves the publishing code as a result and what enters it as a request. A result
 * passes through redactResult, which masks secrets in the message and drops what cannot be shown,
 * and then through toJson. A request is built either from an article's fields, with fallbacks, or
 * from JSON, where a bad member raises UserError. No network is involved.
 */
#include "publish/publish_result.h"

#include <gtest/gtest.h>

#include "text/user_error.h"

namespace vellora::publish {
namespace {

PublishResult sample() {
  PublishResult r;
  r.platform = "wordpress";
  r.success = true;
  r.postId = 42;
  r.postUrl = "https://site.example/?p=42";
  r.message = "ok";
  r.rawResponse = Json{{"echo", "s3cret"}};
  return r;
}

TEST(RedactResult, HidesSecretsInTheMessageAndDropsTheRawReply) {
  PublishResult r = sample();
  r.message = "server said s3cret-1 and s3cr%20et-1";
  // The empty entry must be skipped, as an empty string occurs everywhere. The secret with a space
  // is also found in its percent-encoded form, s3cr%20et-1.
  const PublishResult out = redactResult(r, {"s3cret-1", "", "s3cr et-1"});
  EXPECT_EQ(out.message, "server said [ẩn] and [ẩn]");
  EXPECT_FALSE(out.rawResponse.has_value());
  EXPECT_EQ(out.postUrl, "https://site.example/?p=42");
  EXPECT_EQ(out.postId, 42);
}

TEST(RedactResult, DropsAPostUrlHoldingASecretInEitherForm) {
  for (const std::string url : {"https://site.example/?k=s3cr et-1", "https://site.example/?k=s3cr%20et-1"}) {
    PublishResult r = sample();
    r.postUrl = url;
    // The link is dropped whole rather than masked, unlike the message.
    EXPECT_FALSE(redactResult(r, {"s3cr et-1"}).postUrl.has_value()) << url;
  }
}

TEST(PublishResultJson, CarriesKnownMembersInOrderAndNeverTheRawReply) {
  EXPECT_EQ(
      sample().toJson().dump(),
      R"({"platform":"wordpress","success":true,"postId":42,"postUrl":"https://site.example/?p=42","message":"ok"})");
  // A failure has no post id or link, and those members are left out rather than written as null.
  EXPECT_EQ(PublishResult::failure("webhook", "x").toJson().dump(),
            R"({"platform":"webhook","success":false,"message":"x"})");
}

TEST(PublishRequest, ForArticleFallsBackForTheTitleAndLeavesNoEmptyTags) {
  struct Case {
    std::string title, keyword;
    std::vector<std::string> lsi;
    std::string wantTitle;
    bool wantTags;
  };
  // The title falls back to the keyword and then to a fixed text. In the second row the keyword
  // alone gives no tags: they stay unset instead of becoming an empty list.
  for (const auto& c : std::vector<Case>{{"Tiêu đề", "seo", {"a"}, "Tiêu đề", true},
                                         {"", "seo", {}, "seo", false},
                                         {"", "", {}, "Bài viết từ Vellora", false}}) {
    const auto req = PublishRequest::forArticle(c.title, "# x", "meta", c.keyword, c.lsi, "draft");
    EXPECT_EQ(req.title, c.wantTitle);
    EXPECT_EQ(req.tags.has_value(), c.wantTags);
    EXPECT_EQ(req.content, "# x");
    EXPECT_EQ(req.status, "draft");
  }
}

TEST(PublishRequest, FromJsonReadsMembersAndRefusesBadOnes) {
  const auto req =
      PublishRequest::fromJson(Json::parse(R"({"title":"T","content":"C","status":"publish","tags":["a","b"]})"));
  EXPECT_EQ(req.title, "T");
  EXPECT_EQ(req.content, "C");
  EXPECT_EQ(req.status, "publish");
  EXPECT_EQ(req.tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(PublishRequest::fromJson(Json::object()).tags.has_value());
  // In turn: not an object, a title of the wrong type, a status that is not accepted, tags that
  // are no array, and an array holding a number.
  for (const char* bad : {R"([])", R"({"title":1})", R"({"status":"private"})", R"({"tags":"a"})", R"({"tags":[1]})"}) {
    EXPECT_THROW(PublishRequest::fromJson(Json::parse(bad)), UserError) << bad;
  }
}

}  // namespace
}  // namespace vellora::publish
