// "Mở thư mục": which of the two ways shows a file written to Downloads, and that nothing but
// the Downloads folder or a plain file in it is ever handed on.
#include "downloads_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_table.h"
#include "command_test_support.h"
#include "core/storage/storage_test_support.h"
#include "host_services.h"

namespace vellora::host {

// Declared by hand, so the parameter list must match the definition or the link fails.
void registerExportCommands(CommandTable& table, HostServices& services);

namespace {

// Uses a real temporary folder but fake openers, which note what they were asked and answer as the
// two flags say. No file manager is started.
class DownloadsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // One plain file, one directory and one symlink leading outside. The last two exist under
    // Downloads and must be refused all the same.
    std::ofstream(downloads_.path() / "Bài viết.docx") << "docx";
    std::filesystem::create_directory(downloads_.path() / "thư mục");
    std::filesystem::create_symlink("/etc/passwd", downloads_.path() / "link.docx");
    services_.downloadsDir = downloads_.path();
    // Order matters: the first opener is given a file's address, the second the folder's. Each
    // returns whether it worked, and a false from the first leads on to the second.
    services_.folderOpeners = {[this](const std::string& uri) {
                                 asked.push_back("show " + uri);
                                 return fileManagerAnswers;
                               },
                               [this](const std::string& uri) {
                                 asked.push_back("open " + uri);
                                 return folderOpens;
                               }};
    testing::runJobsAtOnce(services_);
    registerExportCommands(table_, services_);
  }

  CommandOutcome open(const std::string& fileName) {
    return testing::callCommand(table_, "open_downloads_folder", {{"fileName", fileName}});
  }
  // Does no escaping, so callers pass the name already percent-encoded: "Bài" is written B%C3%A0i,
  // from the two UTF-8 bytes of "à". Without a name it gives the folder, with no slash at the end.
  std::string uri(const std::string& name = "") const {
    return "file://" + (name.empty() ? downloads_.path().string() : (downloads_.path() / name).string());
  }

  storage::testing::TempDir downloads_;
  HostServices services_;
  CommandTable table_;
  std::vector<std::string> asked;
  bool fileManagerAnswers = true;
  bool folderOpens = true;
};

TEST_F(DownloadsFolder, TheFileManagerShowsTheFileElseTheFolderOpens) {
  EXPECT_EQ(open("Bài viết.docx").value, Json({{"shown", "file"}}));
  EXPECT_EQ(asked, std::vector<std::string>{"show " + uri("B%C3%A0i%20vi%E1%BA%BFt.docx")});

  asked.clear();
  fileManagerAnswers = false;
  EXPECT_EQ(open("Bài viết.docx").value, Json({{"shown", "folder"}}));
  EXPECT_EQ(asked, (std::vector<std::string>{"show " + uri("B%C3%A0i%20vi%E1%BA%BFt.docx"), "open " + uri()}));

  asked.clear();
  EXPECT_EQ(open("đã xóa.docx").value, Json({{"shown", "folder"}})) << "a file gone since: its folder";
  // Only the folder opener was asked: a missing file is not offered to the first one at all.
  EXPECT_EQ(asked, std::vector<std::string>{"open " + uri()});

  folderOpens = false;
  EXPECT_EQ(open("đã xóa.docx").error, kDownloadsNotOpenedMessage);
}

TEST_F(DownloadsFolder, NothingButAPlainFileOfDownloadsIsHandedOn) {
  // Unlike "đã xóa.docx", a plain name that is merely missing, these do not even open the folder.
  // Both flags are still true here, so an opener that was reached would have succeeded and the
  // error would not appear.
  for (const std::string name : {"", ".", "..", "../.bashrc", "thư mục/x", "/etc/passwd", "link.docx", "thư mục"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(open(name).error, kDownloadsNotOpenedMessage);
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(asked.empty()) << asked.front();
}

}  // namespace
}  // namespace vellora::host
