// export_docx through the command table: the document lands in Downloads under the next free
// name, with the featured image when it can be had without going outside, and an article
// without a body is refused with the workspace's sentence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_test_support.h"
#include "core/storage/storage_test_support.h"
#include "export/article_docx.h"
#include "publish/featured_image_cache.h"
#include "storage/download_file.h"
#include "support/local_server.h"

namespace vellora::host {

void registerExportCommands(CommandTable& table, HostServices& services);

namespace {

// Exports run against a real temporary folder with jobs done inline. No HTTP client or image cache
// is set here; the image test supplies its own.
class ExportCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.downloadsDir = downloads_.path();
    testing::runJobsAtOnce(services_);
    // Created before registration, so the session the commands see is the one opened below.
    services_.project = std::make_shared<ProjectSession>("", nullptr);
    registerExportCommands(table_, services_);
    storage::ProjectData data;
    // The title is chosen for its file name: spaces, the colon and the exclamation mark each turn
    // into an underscore, so ": " gives two, while accented letters stay. The second article's
    // body is whitespace only, including a no-break space, and must count as empty.
    data.articles = {testing::testArticle("a1", "Hướng dẫn SEO: 10 bước!", "# Hướng dẫn\n\nNội dung."),
                     testing::testArticle("blank", "Trống", " \n\t\u00a0")};
    testing::openInMemoryProject(services_, data);
  }

  CommandOutcome exportDocx(const std::string& id) {
    return testing::callCommand(table_, "export_docx", {{"articleId", id}});
  }

  storage::testing::TempDir downloads_;
  HostServices services_;
  CommandTable table_;
};

TEST_F(ExportCommands, WritesTheDocumentUnderTheNextFreeName) {
  // Takes the plain name in advance, so the first export has to move on to " (1)" and the second
  // to " (2)".
  std::ofstream(downloads_.path() / "Hướng_dẫn_SEO__10_bước_.docx") << "someone else's";
  const CommandOutcome first = exportDocx("a1");
  ASSERT_TRUE(first.value) << first.error;
  EXPECT_EQ((*first.value)["fileName"], "Hướng_dẫn_SEO__10_bước_ (1).docx");
  const CommandOutcome second = exportDocx("a1");
  ASSERT_TRUE(second.value) << second.error;
  EXPECT_EQ((*second.value)["fileName"], "Hướng_dẫn_SEO__10_bước_ (2).docx");

  // Picking a free name must leave the file that was there first untouched, down to its content.
  std::ifstream kept(downloads_.path() / "Hướng_dẫn_SEO__10_bước_.docx");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's");
  const auto size = std::filesystem::file_size(downloads_.path() / "Hướng_dẫn_SEO__10_bước_ (1).docx");
  // A rough lower bound that catches an empty or cut-off file without tying the test to an exact
  // size.
  EXPECT_GT(size, 1000u);
}

TEST_F(ExportCommands, RefusesWhatItCannotExport) {
  EXPECT_EQ(
      exportDocx("blank").error,
      "Bài viết chưa có nội dung để xuất file Word.\n\nBạn hãy cho AI viết bài hoặc soạn thảo nội dung trước nhé.");
  EXPECT_EQ(exportDocx("gone").error, kArticleMissingMessage);
  // With a plain file standing where the folder was, nothing can be created under that path. This
  // fails even for a user whom file permissions would not stop.
  std::filesystem::remove_all(downloads_.path());
  std::ofstream(downloads_.path()) << "a file where the folder was";
  EXPECT_EQ(exportDocx("a1").error, std::string("Lỗi xuất file Word: ") + storage::kDownloadFailedMessage);
}

TEST_F(ExportCommands, TheFeaturedImageGoesInWhenFetchedAlreadyOrOnThisMachine) {
  // The explicit length 24 keeps the zero bytes inside the literal; built from a plain C string,
  // the text would end at the first of them. It is declared before the server, whose handler
  // refers to it, and so outlives it.
  const std::string png =
      std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x08", 24) + std::string(40, '\0');
  vellora::testing::LocalServer local;
  local.http.Get("/bia.png",
                 [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  local.start();
  const std::string outside = "https://images.example.vn/bia.png";
  const auto counting = std::make_shared<testing::CountingHttpClient>();
  services_.featuredImages = std::make_shared<publish::FeaturedImageCache>();
  // Replaces the project's articles with one that has this image, exports it and searches the
  // written file. A .docx is a ZIP archive, which stores entry names uncompressed, so finding the
  // name in the raw bytes shows that the image is inside.
  const auto withImage = [&](const std::string& address) {
    project::Article a = testing::testArticle("img", "Có ảnh", "Nội dung.");
    a.featuredImage = address;
    services_.project->requireOpen()->setArticles({a});
    const CommandOutcome out = exportDocx("img");
    EXPECT_TRUE(out.value) << out.error;
    std::ifstream file(downloads_.path() / (*out.value)["fileName"].get<std::string>(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {}).find("word/media/image1.png") != std::string::npos;
  };

  // The client is changed after the commands were registered, so this test relies on the export
  // reading services_.http at the time of the call.
  services_.http = counting;
  EXPECT_FALSE(withImage(outside)) << "an outside image not fetched yet is left out";
  EXPECT_EQ(counting->sent, 0) << "and the export does not fetch it";
  // Kept under the very address the article names. The next export must then include the image
  // with the request count still at 0.
  services_.featuredImages->keep(outside, {png, "image/png", "bia.png"});
  EXPECT_TRUE(withImage(outside)) << "the image the editor fetched goes in";
  EXPECT_EQ(counting->sent, 0);

  // The counting client answers nothing, so fetching from the local server needs a real one.
  services_.http = net::makeCurlHttpClient();
  EXPECT_TRUE(withImage(local.url("/bia.png"))) << "an image on this machine is fetched for the export";
}

}  // namespace
}  // namespace vellora::host
