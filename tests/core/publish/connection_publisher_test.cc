/*
 * Tests the layer that takes a connection record as JSON, refuses incomplete input, saves the
 * record in the credential store and then runs the chosen target. Two kinds of failure are kept
 * apart: a refusal means the input was turned down at the start, while a result without success
 * reports an error on the way. The fixture puts a local HTTP server behind the publishers, and a
 * recording client shows whether a request went out. Looking into the store after a call reveals
 * whether the save was reached.
 */
#include "publish/connection_publisher.h"

#include <gtest/gtest.h>

#include "fake_target.h"
#include "publish/publish_http.h"
#include "vault/credential_store.h"

namespace vellora::publish {
namespace {

using testing::FakeTarget;
using testing::RecordingHttpClient;

class ConnectionPublisherTest : public ::testing::Test {
 protected:
  // Needed before the store is used: without it publishing fails with the message that the vault
  // is not ready, as the second store in the error test shows.
  void SetUp() override { store->initialize(); }

  Json wordpress() const {
    return {{"siteUrl", target.url()}, {"username", "admin"}, {"applicationPassword", "abcd efgh"}};
  }
  PublishRequest request(std::string content = "# Bài\n\nNội dung.") const {
    return PublishRequest::forArticle("Bài", std::move(content), "", "seo", {}, "draft");
  }

  // The order of these members matters, since actions is built from the three declared before it.
  FakeTarget target;
  std::shared_ptr<vault::CredentialStore> store =
      std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  std::shared_ptr<RecordingHttpClient> http = std::make_shared<RecordingHttpClient>();
  ConnectionPublisher actions{store, http, target.url()};
};

TEST_F(ConnectionPublisherTest, AnEmptyRequiredFieldIsARefusalAndNothingIsSavedOrSent) {
  struct Case {
    PublishTarget target;
    Json record;
    std::string testRefusal, publishRefusal;
  };
  const std::vector<Case> cases = {
      {PublishTarget::kWordPress,
       {{"siteUrl", "https://x"}, {"username", ""}, {"applicationPassword", "p"}},
       "Vui lòng điền đầy đủ URL trang web, tên người dùng và mật khẩu ứng dụng WordPress.",
       "Vui lòng điền đầy đủ thông tin kết nối WordPress."},
      {PublishTarget::kWordPress,
       {{"siteUrl", "https://x"}, {"username", "u"}},
       "Vui lòng điền đầy đủ URL trang web, tên người dùng và mật khẩu ứng dụng WordPress.",
       "Vui lòng điền đầy đủ thông tin kết nối WordPress."},
      {PublishTarget::kHaravan,
       {{"shopDomain", "shop"}, {"accessToken", ""}, {"blogId", "1"}},
       "Vui lòng điền tên miền cửa hàng (Shop Domain) và Access Token của Haravan.",
       "Vui lòng điền đầy đủ thông tin cửa hàng Haravan."},
      {PublishTarget::kWebhook,
       {{"webhookUrl", ""}, {"secretToken", "t"}},
       "Vui lòng nhập URL Webhook (LadiPage, CRM, v.v.).",
       "Vui lòng điền URL Webhook."},
  };
  // Testing and publishing word their refusals differently, so both get the same record. A missing
  // key counts as an empty one: the second case has no applicationPassword at all.
  for (const auto& c : cases) {
    EXPECT_EQ(actions.testConnection(c.target, c.record).refusal, c.testRefusal);
    EXPECT_EQ(actions.publish(c.target, c.record, request()).refusal, c.publishRefusal);
    EXPECT_FALSE(store->get(publishTargetName(c.target)).has_value());
  }
  EXPECT_TRUE(http->sent.empty());
}

TEST_F(ConnectionPublisherTest, AnArticleWithoutTextIsARefusalBeforeTheFieldsAreLookedAt) {
  // The record is an empty object, which would be refused for its fields as well, so this message
  // proves the text is checked first. The second content shows that a no-break space counts as
  // blank too.
  for (const std::string content : {"", " \n\t\u00A0"}) {
    EXPECT_EQ(actions.publish(PublishTarget::kWebhook, Json::object(), request(content)).refusal, kEmptyArticleMessage);
  }
  EXPECT_TRUE(http->sent.empty());
}

TEST_F(ConnectionPublisherTest, SavesTheRecordThenRunsTheTarget) {
  target.answer({201, R"({"id":8,"link":"http://127.0.0.1/?p=8"})"});
  const PublishOutcome published = actions.publish(PublishTarget::kWordPress, wordpress(), request());
  // The streamed text is evaluated only when the assertion fails, which is when refusal holds a
  // value to dereference.
  ASSERT_FALSE(published.refusal) << *published.refusal;
  EXPECT_TRUE(published.result.success) << published.result.message;
  EXPECT_EQ(published.result.platform, "wordpress");
  EXPECT_EQ(published.result.postId, 8);
  EXPECT_EQ(store->get("wordpress"), wordpress());

  target.answer({200, R"({"blogs":[]})"});
  // An empty blogId is not refused, unlike an empty shopDomain or accessToken.
  const Json haravan = {{"shopDomain", target.url()}, {"accessToken", "hrv-token-1"}, {"blogId", ""}};
  const PublishOutcome tested = actions.testConnection(PublishTarget::kHaravan, haravan);
  EXPECT_TRUE(tested.result.success) << tested.result.message;
  EXPECT_EQ(store->get("haravan"), haravan);
}

TEST_F(ConnectionPublisherTest, MembersTheTabDoesNotEditSurviveTheSave) {
  // Stores customHeaders, which the tab's record below lacks. Saving lays the tab's members over
  // the stored ones, so webhookUrl is replaced and customHeaders stays.
  store->save("webhook", {{"webhookUrl", "https://old.example/hook"}, {"customHeaders", {{"X-Api-Key", "k-1"}}}}).get();
  target.answer({200, ""});
  const Json tab = {{"webhookUrl", target.url("/hook")}, {"secretToken", ""}};
  EXPECT_TRUE(actions.testConnection(PublishTarget::kWebhook, tab).result.success);
  const Json saved = *store->get("webhook");
  EXPECT_EQ(saved["webhookUrl"], target.url("/hook"));
  EXPECT_EQ(saved["customHeaders"], Json({{"X-Api-Key", "k-1"}}));
  ASSERT_EQ(http->sent.size(), 1u);
  // The stored header reaches the request, so the target runs with the merged record and not with
  // the tab's alone. The empty secretToken adds no header.
  EXPECT_EQ(http->sent[0].headers, (HeaderList{{"Content-Type", "application/json"}, {"X-Api-Key", "k-1"}}));
}

TEST_F(ConnectionPublisherTest, AnErrorOnTheWayIsAFailedResultWithTheActionsPrefix) {
  // A number as username is not empty, so it gets past the refusal check and fails as an invalid
  // record, before the save and before any request.
  const Json badRecord = {{"siteUrl", target.url()}, {"username", 7}, {"applicationPassword", "p"}};
  const PublishOutcome tested = actions.testConnection(PublishTarget::kWordPress, badRecord);
  EXPECT_FALSE(tested.refusal);
  EXPECT_FALSE(tested.result.success);
  EXPECT_EQ(tested.result.platform, "wordpress");
  EXPECT_EQ(tested.result.message, "Lỗi kiểm tra kết nối: Cấu hình bảo mật không hợp lệ. Chưa thay đổi dữ liệu gốc.");
  EXPECT_EQ(actions.publish(PublishTarget::kWordPress, badRecord, request()).result.message,
            "Lỗi trong quá trình xuất bản: Cấu hình bảo mật không hợp lệ. Chưa thay đổi dữ liệu gốc.");
  EXPECT_FALSE(store->get("wordpress").has_value());

  // This store is never initialized. The record is valid, so the store's state alone makes the
  // call fail, and the request is not sent either.
  const auto notReady = std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  const ConnectionPublisher early{notReady, http, target.url()};
  EXPECT_EQ(early.publish(PublishTarget::kWordPress, wordpress(), request()).result.message,
            "Lỗi trong quá trình xuất bản: Kho bảo mật chưa sẵn sàng.");
  EXPECT_TRUE(http->sent.empty());
}

TEST_F(ConnectionPublisherTest, ANumericBlogIdFromAnOlderRecordIsUsed) {
  target.answer({201, R"({"article":{"id":3}})"});
  // The number 1005 becomes the path segment "1005", whereas a numeric username is rejected.
  const Json haravan = {{"shopDomain", target.url()}, {"accessToken", "hrv-token-1"}, {"blogId", 1005}};
  EXPECT_TRUE(actions.publish(PublishTarget::kHaravan, haravan, request()).result.success);
  EXPECT_EQ(http->sent.at(0).url, target.url("/com/blogs/1005/articles.json"));
}

TEST(PublishTargetNames, RoundTrip) {
  for (const auto target : {PublishTarget::kWordPress, PublishTarget::kHaravan, PublishTarget::kWebhook}) {
    // The names are also the keys records are stored under, so a renamed target would no longer
    // find its saved record.
    EXPECT_EQ(publishTargetNamed(publishTargetName(target)), target);
  }
  // The lookup is case-sensitive.
  EXPECT_FALSE(publishTargetNamed("WordPress"));
}

}  // namespace
}  // namespace vellora::publish
