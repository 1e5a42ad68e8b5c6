// The WordPress tab's plugin status and plugin zip through the command table, against a fake
// site and a temporary Downloads folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "command_test_support.h"
#include "core/storage/storage_test_support.h"
#include "export/wordpress_plugin_zip.h"
#include "project_session.h"
#include "publish/internal_link_finder.h"
#include "publish/wordpress_publisher.h"
#include "publish/wordpress_seo_meta.h"
#include "support/fake_wordpress.h"
#include "support/hostile_server.h"
#include "support/local_server.h"
#include "support/zip_entries.h"
#include "text/failure_sentences.h"
#include "vault/credential_store.h"

namespace vellora::host {

// Drives the site commands through a CommandTable, with a curl client making real HTTP requests to
// small servers on the local machine. The fixture is rebuilt for each test: credentials held in
// memory, a temporary Downloads folder and an in-memory project with one article. Which site a
// command reads is decided by the record stored under "wordpress", so a test moves to another
// server or password by saving that record again before its next call.
void registerWordPressSiteCommands(CommandTable& table, HostServices& services);

namespace {

// The fake site and storeSite's default share this value, so a stored site is accepted unless a
// test passes another password.
constexpr const char* kPassword = "abcd efgh ijkl";

class WordPressSiteCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::runJobsAtOnce(services);
    services.http = net::makeCurlHttpClient();
    services.downloadsDir = downloads.path();
    services.credentials = testing::memoryCredentials();
    registerWordPressSiteCommands(table, services);
    storage::ProjectData data;
    // The words "trà xanh" stand in the body as well as in the last argument. The suggestions test
    // expects them back as both phrase and anchor, so changing this text changes its expected
    // answer.
    data.articles = {testing::testArticle("a1", "", "# Trà xanh\n\nUống trà xanh mỗi sáng.", "trà xanh")};
    testing::openInMemoryProject(services, data);
  }
  // The get() waits for the save to end, so the next command already sees this record. A second
  // call replaces the first record, which is how a test switches to a wrong password.
  void storeSite(const std::string& password = kPassword) {
    services.credentials
        ->save("wordpress", {{"siteUrl", site.url()}, {"username", "admin"}, {"applicationPassword", password}})
        .get();
  }
  // Reads of the site must leave the editor's workers free.
  void keepSiteReadsOffTheEditorsWorkers() {
    // The job is dropped as well as reported, so a read sent here does not run. This is set after
    // the commands were registered, and so it catches them only if they look up runInBackground in
    // services when called.
    services.runInBackground = [](std::function<void()>) { ADD_FAILURE() << "a site read ran on runInBackground"; };
  }
  CommandOutcome call(const std::string& name, const Json& args = Json::object()) {
    return testing::callCommand(table, name, args);
  }

  // Accepts only "admin" with kPassword, so records meant to succeed must hold that same pair.
  vellora::testing::FakeWordPress site{publish::wordPressBasicCredential("admin", kPassword)};
  storage::testing::TempDir downloads;
  HostServices services;
  // Declared after services, so destroyed before it: the commands registered here were given a
  // reference to services.
  CommandTable table;
};

TEST_F(WordPressSiteCommands, ThePluginStatusIsTheStoredSitesAndAFailureIsItsSentence) {
  keepSiteReadsOffTheEditorsWorkers();
  // With no site stored the answer is null, kept apart from the false of a site that was asked and
  // lacks the keys.
  EXPECT_EQ(call("wordpress_seo_plugin_status").value, (Json{{"installed", nullptr}}));
  storeSite();
  EXPECT_EQ(call("wordpress_seo_plugin_status").value, (Json{{"installed", false}}));
  site.registerSeoMeta(true);
  EXPECT_EQ(call("wordpress_seo_plugin_status").value, (Json{{"installed", true}}));

  // The fake site answers this password with a 401, and the message in its body forms the end of
  // the expected sentence.
  storeSite("wrong password");
  const CommandOutcome refused = call("wordpress_seo_plugin_status");
  EXPECT_FALSE(refused.value);
  EXPECT_EQ(refused.error,
            "Không đọc được cấu trúc bài viết của trang WordPress: Sorry, you are not allowed to do that.");
}

// The tab shown again asks again: the older read, which the page no longer listens to, ends at
// once instead of holding the site's lane for the minute a dripping site can take.
TEST_F(WordPressSiteCommands, ANewerPluginStatusReadEndsTheOlderAtOnce) {
  vellora::testing::HostileServer drip(vellora::testing::HostileServer::Mode::kDripFeed);
  services.credentials
      ->save("wordpress", {{"siteUrl", drip.url("")}, {"username", "admin"}, {"applicationPassword", kPassword}})
      .get();
  // Dispatched without waiting, because call() would hold the test here until the dripping read
  // ended.
  const testing::AwaitedAnswer older;
  table.dispatch("wordpress_seo_plugin_status", Json::object(), true, older.reply());
  // Waits up to 500 × 20 ms, or 10 seconds, for the older read to connect. Without this the newer
  // read could overtake one that had not started, and the test would not show that a running read
  // is cut off.
  for (int i = 0; i < 500 && drip.connectionsAccepted() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(drip.connectionsAccepted(), 1) << "the older read is on its way";
  const testing::AwaitedAnswer newer;
  table.dispatch("wordpress_seo_plugin_status", Json::object(), true, newer.reply());
  // Only the older answer is awaited. A cancelled read carries the same prefix as other failures
  // of this read, followed by the HTTP client's cancelled message.
  EXPECT_EQ(older.wait(std::chrono::seconds(10)).error,
            std::string(publish::kSeoMetaSchemaFailurePrefix) + net::kCancelledMessage);
}

TEST_F(WordPressSiteCommands, SuggestionsComeFromTheStoredSitesPostsReadOnceUntilRefreshed) {
  keepSiteReadsOffTheEditorsWorkers();
  EXPECT_EQ(call("internal_links_site").value, (Json{{"connected", false}}));
  EXPECT_EQ(call("internal_link_suggestions", {{"articleId", "a1"}}).error, publish::kNoWordPressSiteMessage);
  storeSite();
  EXPECT_EQ(call("internal_links_site").value, (Json{{"connected", true}}));

  // The title has no diacritics and must still match "trà xanh". The coffee post matches nothing,
  // so it adds to postCount without becoming a suggestion.
  const int id = site.addPublishedPost("Tra xanh va suc khoe", "");
  site.addPublishedPost("Cà phê sáng", "");
  const CommandOutcome found = call("internal_link_suggestions", {{"articleId", "a1"}});
  ASSERT_TRUE(found.value) << found.error;
  EXPECT_EQ(*found.value, (Json{{"suggestions", Json::array({{{"postId", id},
                                                              {"title", "Tra xanh va suc khoe"},
                                                              {"link", site.url("/?p=" + std::to_string(id))},
                                                              {"phrase", "trà xanh"},
                                                              {"anchor", "trà xanh"}}})},
                                {"postCount", 2}}));
  // The site now has three posts, yet a plain call still counts the two read before. Only the call
  // with refresh set reads again and counts three.
  site.addPublishedPost("Trà xanh Thái Nguyên", "");
  EXPECT_EQ((*call("internal_link_suggestions", {{"articleId", "a1"}}).value)["postCount"], 2);
  EXPECT_EQ((*call("internal_link_suggestions", {{"articleId", "a1"}, {"refresh", true}}).value)["postCount"], 3);

  // The posts are already read by now, so these two errors concern the arguments: an unknown
  // article, and a refresh that is a string instead of a boolean.
  EXPECT_EQ(call("internal_link_suggestions", {{"articleId", "gone"}}).error, kArticleMissingMessage);
  EXPECT_EQ(call("internal_link_suggestions", {{"articleId", "a1"}, {"refresh", "yes"}}).error,
            "`refresh` must be true or false");
}

// The site's reads answer as the publish panel does: the kind of failure in the writer's language.
TEST_F(WordPressSiteCommands, AnUnreachableSiteIsSaidInTheInterfaceLanguage) {
  keepSiteReadsOffTheEditorsWorkers();
  services.project->loop()->setSettings([](project::AppSettings s) {
    s.language = "en";
    return s;
  });
  // Nothing listens on this port, so the connection fails before any HTTP answer and the failure
  // is of the kNoConnection kind.
  const std::string closed = "http://127.0.0.1:" + std::to_string(vellora::testing::closedPort());
  services.credentials
      ->save("wordpress", {{"siteUrl", closed}, {"username", "admin"}, {"applicationPassword", kPassword}})
      .get();
  const std::string sentence(text::failureSentence(text::FailureKind::kNoConnection, "en"));
  // Only the reason follows the language setting; the prefix stays in Vietnamese.
  EXPECT_EQ(call("internal_link_suggestions", {{"articleId", "a1"}}).error, "Lỗi kết nối WordPress: " + sentence);
  EXPECT_EQ(call("wordpress_seo_plugin_status").error, publish::kSeoMetaSchemaFailurePrefix + sentence);
}

TEST_F(WordPressSiteCommands, ThePluginZipGoesToDownloadsWithoutReplacingAFile) {
  // Takes the export's plain name beforehand, which forces the " (1)" form. The last check reads
  // this file again to prove its content was left alone.
  std::ofstream(downloads.path() / "vellora-seo-meta.zip") << "someone else's";
  const CommandOutcome written = call("export_wordpress_plugin");
  ASSERT_TRUE(written.value) << written.error;
  EXPECT_EQ((*written.value)["fileName"], "vellora-seo-meta (1).zip");
  std::ifstream in(downloads.path() / "vellora-seo-meta (1).zip", std::ios::binary);
  // Compares the unpacked entries of both archives, not their raw bytes.
  EXPECT_EQ(vellora::testing::zipEntries(std::string(std::istreambuf_iterator<char>(in), {})),
            vellora::testing::zipEntries(docx::wordPressPluginZip()));
  std::ifstream kept(downloads.path() / "vellora-seo-meta.zip");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's");
}

}  // namespace
}  // namespace vellora::host
