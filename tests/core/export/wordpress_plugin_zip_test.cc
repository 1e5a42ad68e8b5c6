// The plugin zip holds the repository's plugin folder exactly: every file in it, byte for
// byte, under "vellora-seo-meta/", and nothing else.
#include "export/wordpress_plugin_zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/zip_entries.h"

namespace vellora::docx {
namespace {

TEST(WordPressPluginZip, HoldsThePluginFolderAsTheRepositoryHasIt) {
  const std::filesystem::path folder = VELLORA_SOURCE_DIR "/packaging/wordpress-plugin/vellora-seo-meta";
  std::map<std::string, std::string> want;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(file.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    want["vellora-seo-meta/" + file.path().filename().string()] = text.str();
  }
  ASSERT_TRUE(want.contains("vellora-seo-meta/vellora-seo-meta.php"));
  EXPECT_EQ(testing::zipEntries(wordPressPluginZip()), want);
}

}  // namespace
}  // namespace vellora::docx
