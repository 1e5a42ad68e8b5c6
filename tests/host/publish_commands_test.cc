// The publish panel's commands through the command table, against a fake WordPress on
// 127.0.0.1 and a project kept in memory: the post an article was published as is kept with
// the article and offered for update, and the extra choices reach the site.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "command_table.h"
#include "command_test_support.h"
#include "host_services.h"
#include "network_lanes.h"
#include "page_view/vault_view.h"
#include "publish/connection_publisher.h"
#include "publish/remembered_posts.h"
#include "publish/wordpress_publisher.h"
#include "storage/project_save_loop.h"
#include "support/fake_wordpress.h"
#include "vault/credential_store.h"

namespace vellora::host {

// Has to be declared outside the unnamed namespace to refer to the function that is linked in.
void registerPublishCommands(CommandTable& table, HostServices& services);

namespace {

// Written in groups, as WordPress shows application passwords. The masked form shows only the last
// four characters, and the leak check at the end looks for the password both with and without its
// spaces.
constexpr const char* kPassword = "abcd EFGH ijkl 1234";
// The eight-byte PNG signature and 32 zero bytes, 40 in all. It is built from two strings with
// explicit lengths because a literal would end at its first zero byte. It looks like a PNG by its
// signature but holds no picture.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(32, '\0');

class PublishCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // A real HTTP client, because the fake site listens on a local port and is reached over the
    // network stack.
    services_.http = net::makeCurlHttpClient();
    // Publishing has to go through the network lanes: a slow site would otherwise hold a worker
    // that the editor needs, so any job arriving here fails the test.
    services_.runInBackground = [](std::function<void()>) { ADD_FAILURE() << "a publish ran on the editor's pool"; };
    services_.network = std::make_shared<NetworkLanes>();
    services_.credentials = testing::memoryCredentials();

    storage::ProjectData data;
    project::Article article = testing::testArticle("a1", "Trà xanh", "# Trà xanh\n\nBài viết.");
    // The address is on the fake site, but the image itself is there only after a test calls
    // serveImage.
    article.featuredImage = site_.url("/images/bia.png");
    data.articles = {article};
    loop_ = testing::openInMemoryProject(services_, data);
    // The services are filled before the commands are registered with them.
    registerPublishCommands(table_, services_);
  }

  Json record() const { return {{"siteUrl", site_.url()}, {"username", "admin"}, {"applicationPassword", kPassword}}; }
  // The extra members are laid over the defaults, so an extra status of "publish" replaces "draft"
  // while the record and the article id stay.
  Json publishArgs(Json extra = Json::object()) const {
    Json args = {{"record", record()}, {"articleId", "a1"}, {"status", "draft"}};
    for (const auto& [name, value] : extra.items()) args[name] = value;
    return args;
  }

  CommandOutcome call(const std::string& name, const Json& args) { return testing::callCommand(table_, name, args); }

  // Declared first, so it exists before SetUp asks for its address and is destroyed after the
  // services and the table that talk to it. It accepts just the credential made from this user
  // name and password.
  vellora::testing::FakeWordPress site_{publish::wordPressBasicCredential("admin", kPassword)};
  HostServices services_;
  std::shared_ptr<storage::ProjectSaveLoop> loop_;
  CommandTable table_;
};

TEST_F(PublishCommands, ThePostIsKeptWithTheArticleOfferedAgainAndUpdatedInPlace) {
  const Json lookup = {{"platform", "wordpress"}, {"record", record()}, {"articleId", "a1"}};
  // With nothing published yet the command succeeds with a JSON null; it does not fail.
  EXPECT_EQ(*call("publish_remembered_post", lookup).value, nullptr);

  const CommandOutcome first = call("publish_wordpress", publishArgs());
  ASSERT_TRUE(first.value) << first.error;
  const Json postId = (*first.value)["postId"];
  // The post is kept in the article's own extra members, so it is stored and moves with the
  // article.
  const Json kept = loop_->article("a1")->extra[publish::kPublishedPostsMember];
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["postId"], postId);
  // The site is kept beside the post id, since an id means something only on the site that gave
  // it.
  EXPECT_EQ(kept[0]["site"], site_.url());
  EXPECT_EQ(*call("publish_remembered_post", lookup).value,
            (Json{{"postId", postId}, {"postUrl", (*first.value)["postUrl"]}}));

  loop_->updateArticle("a1", {{"content", "# Trà xanh\n\nBài viết mới."}});
  // The update flag turns the same command from creating into updating; the site must still hold
  // one post, now with the new status.
  const CommandOutcome second = call("publish_wordpress", publishArgs({{"update", true}, {"status", "publish"}}));
  ASSERT_TRUE(second.value) << second.error;
  EXPECT_EQ((*second.value)["postId"], postId);
  ASSERT_EQ(site_.posts().size(), 1u);
  EXPECT_EQ(site_.posts().begin()->second["status"], "publish");

  // Removes the post behind the program's back, so that the next update names an id the site no
  // longer knows.
  site_.deletePost(postId.get<int>());
  const CommandOutcome gone = call("publish_wordpress", publishArgs({{"update", true}}));
  ASSERT_TRUE(gone.value) << gone.error;
  // A missing post is an answer with a flag and not an error, which lets the page tell it from a
  // failed publish.
  EXPECT_EQ((*gone.value)["postMissing"], true);
  EXPECT_EQ((*gone.value)["message"], publish::kWordPressPostMissingMessage);
  // The lost post is forgotten as well, so the panel does not offer to update it again.
  EXPECT_EQ(*call("publish_remembered_post", lookup).value, nullptr);
}

TEST_F(PublishCommands, TheFeaturedImageIsTheStoredArticlesAndAPastScheduleIsRefusedBeforeAnything) {
  site_.serveImage("bia.png", {"image/png", kPng});
  // The argument only switches the image on; its address comes from the stored article, and the
  // page does not send it.
  const CommandOutcome withImage = call("publish_wordpress", publishArgs({{"featuredImage", true}}));
  ASSERT_TRUE(withImage.value) << withImage.error;
  ASSERT_EQ(site_.media().size(), 1u);
  // The post must point at the id the site gave the uploaded file, which means the upload comes
  // before the post.
  EXPECT_EQ(site_.posts().begin()->second["featured_media"], site_.media()[0]["id"]);

  // A time of 1000 is long past whether it counts seconds or milliseconds. The post count stays at
  // the one made above, so the refusal comes before anything is created.
  const CommandOutcome past = call("publish_wordpress", publishArgs({{"scheduledAt", 1000}}));
  EXPECT_EQ(past.error, publish::kScheduleInPastMessage);
  EXPECT_EQ(site_.posts().size(), 1u);

  // A negative tag id is refused; the wording of that error is left open.
  const CommandOutcome bad = call("publish_wordpress", publishArgs({{"tags", {{{"id", -1}, {"name", "x"}}}}}));
  EXPECT_FALSE(bad.value);
}

TEST_F(PublishCommands, RecordsReachThePanelWithTheirSecretsMasked) {
  // Every platform is named even when nothing is stored, with null for each, so the page need not
  // test for missing members.
  EXPECT_EQ(*call("publish_connection_records", Json::object()).value,
            (Json{{"wordpress", nullptr}, {"haravan", nullptr}, {"webhook", nullptr}}));
  // save hands back a future, and get waits for it, so the record is stored before it is read
  // below.
  services_.credentials->save("haravan", {{"shopDomain", "shop"}, {"accessToken", "hrv-token-77"}, {"blogId", 12}})
      .get();
  services_.credentials->save("webhook", {{"webhookUrl", "https://hook.example"}, {"customHeaders", {{"X-A", "1"}}}})
      .get();
  const Json records = *call("publish_connection_records", Json::object()).value;
  // The mask is eight dots and the last four characters, so "hrv-token-77" ends in "n-77". The
  // numeric blogId comes back as text, ready for an input field, and stored lists only the secret
  // members.
  EXPECT_EQ(records["haravan"],
            (Json{{"record", {{"shopDomain", "shop"}, {"accessToken", "••••••••n-77"}, {"blogId", "12"}}},
                  {"stored", {{"accessToken", true}}}}));
  // The webhook address counts as a secret too. The secretToken that was never saved comes back
  // empty with stored false, and the custom headers do not come back at all.
  EXPECT_EQ(records["webhook"], (Json{{"record", {{"webhookUrl", "••••••••mple"}, {"secretToken", ""}}},
                                      {"stored", {{"webhookUrl", true}, {"secretToken", false}}}}));
}

// After a restart the panel holds the password only masked: every action with it left so uses
// the stored one, and no reply carries it.
TEST_F(PublishCommands, ThePasswordLeftMaskedIsTheStoredOneForEveryActionAndNeverComesBack) {
  // The full record is stored first, as an earlier session would have left it.
  services_.credentials->save("wordpress", record()).get();
  const Json page = *call("publish_connection_records", Json::object()).value;
  const Json typed = page["wordpress"]["record"];
  EXPECT_EQ(typed["applicationPassword"], "••••••••1234");
  EXPECT_EQ(page["wordpress"]["stored"], (Json{{"applicationPassword", true}}));

  std::vector<std::string> seen;
  for (const auto& [name, args] : std::vector<std::pair<std::string, Json>>{
           {"test_wordpress_connection", {{"record", typed}}},
           {"publish_wordpress", {{"record", typed}, {"articleId", "a1"}, {"status", "draft"}}}}) {
    const CommandOutcome outcome = call(name, args);
    ASSERT_TRUE(outcome.value) << name << ": " << outcome.error;
    // A reply without a success member passes; only an explicit false fails the check.
    EXPECT_NE((*outcome.value).value("success", true), false) << name << ": " << outcome.value->dump();
    seen.push_back(outcome.value->dump());
  }
  EXPECT_EQ(site_.posts().size(), 1u);
  // The masked text sent by the page must not have overwritten the stored password.
  EXPECT_EQ((*services_.credentials->get("wordpress"))["applicationPassword"], kPassword);

  // The same masked password named for another site is refused before anything is sent there.
  Json elsewhere = typed;
  // A stored secret belongs to the site it was saved for. Filling it in for whatever address the
  // page names would hand the password to another server.
  elsewhere["siteUrl"] = "https://evil.example";
  const CommandOutcome refused = call("test_wordpress_connection", {{"record", elsewhere}});
  EXPECT_EQ((*refused.value)["message"],
            std::string("Lỗi kiểm tra kết nối: ") + page_view::kStoredSecretElsewhereMessage);
  // The refused address must not have found its way into the stored record either.
  EXPECT_EQ((*services_.credentials->get("wordpress"))["siteUrl"], site_.url());
  // Both spellings are searched, because the spaces may be dropped before the password is used.
  for (const auto& text : seen) {
    EXPECT_EQ(text.find("abcd EFGH"), std::string::npos) << text;
    EXPECT_EQ(text.find("abcdEFGH"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vellora::host
