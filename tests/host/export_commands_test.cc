// export_docx through the command table: the document lands in Downloads under the next free
// name, and an article without a body is refused with the workspace's sentence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_test_support.h"
#include "core/storage/storage_test_support.h"
#include "export/article_docx.h"
#include "storage/download_file.h"

namespace vellora::host {

void registerExportCommands(CommandTable& table, HostServices& services);

namespace {

class ExportCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.downloadsDir = downloads_.path();
    testing::runJobsAtOnce(services_);
    services_.project = std::make_shared<ProjectSession>("", nullptr);
    registerExportCommands(table_, services_);
    storage::ProjectData data;
    data.articles = {written("a1", "Hướng dẫn SEO: 10 bước!", "# Hướng dẫn\n\nNội dung."),
                     written("blank", "Trống", " \n\t\u00a0")};
    testing::openInMemoryProject(services_, data);
  }

  static project::Article written(const std::string& id, const std::string& title, const std::string& content) {
    project::Article a;
    a.id = id;
    a.title = title;
    a.content = content;
    return a;
  }

  CommandOutcome exportDocx(const std::string& id) {
    return testing::callCommand(table_, "export_docx", {{"articleId", id}});
  }

  storage::testing::TempDir downloads_;
  HostServices services_;
  CommandTable table_;
};

TEST_F(ExportCommands, WritesTheDocumentUnderTheNextFreeName) {
  std::ofstream(downloads_.path() / "Hướng_dẫn_SEO__10_bước_.docx") << "someone else's";
  const CommandOutcome first = exportDocx("a1");
  ASSERT_TRUE(first.value) << first.error;
  EXPECT_EQ((*first.value)["fileName"], "Hướng_dẫn_SEO__10_bước_ (1).docx");
  const CommandOutcome second = exportDocx("a1");
  ASSERT_TRUE(second.value) << second.error;
  EXPECT_EQ((*second.value)["fileName"], "Hướng_dẫn_SEO__10_bước_ (2).docx");

  std::ifstream kept(downloads_.path() / "Hướng_dẫn_SEO__10_bước_.docx");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's");
  const auto size = std::filesystem::file_size(downloads_.path() / "Hướng_dẫn_SEO__10_bước_ (1).docx");
  EXPECT_GT(size, 1000u);
}

TEST_F(ExportCommands, RefusesWhatItCannotExport) {
  EXPECT_EQ(exportDocx("blank").error,
            "Bài viết chưa có nội dung để xuất file Word.\n\nBạn hãy cho AI viết bài hoặc soạn thảo nội dung trước nhé.");
  EXPECT_EQ(exportDocx("gone").error, kArticleMissingMessage);
  std::filesystem::remove_all(downloads_.path());
  std::ofstream(downloads_.path()) << "a file where the folder was";
  EXPECT_EQ(exportDocx("a1").error, std::string("Lỗi xuất file Word: ") + storage::kDownloadFailedMessage);
}

}  // namespace
}  // namespace vellora::host
