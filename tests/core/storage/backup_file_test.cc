/*
 * Checks the path of a backup from the library to a file and back. exportBackup writes the
 * articles to a dated file in a folder, parseBackup turns the file's text into articles or an
 * error sentence, and restoreBackup merges those articles into a library. Parsing reports bad
 * input in its result, while a failed export throws a UserError. The tests use temporary folders
 * and pass the export time in, so the file names do not depend on the day they run.
 */
#include "storage/backup_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "core/storage/storage_test_support.h"
#include "storage/download_file.h"
#include "text/user_error.h"
#include "vellora/version.h"

namespace vellora::storage {
namespace {

using testing::article;

// 2026-12-19T17:30:00Z: already 00:30 on the 20th seven hours ahead of UTC.
constexpr double kLateEveningAhead = 1797701400000;

TEST(ParseBackup, AcceptsOnlyABackupOfThisApplication) {
  const std::string good = Json::array({Json(article("a"))}).dump();
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // "" when accepted
  };
  // The cases go from unreadable text through the wrong envelope to bad articles, and each stage
  // has its own message. In "not JSON" the text is 17 characters long, so the parser reports
  // column 18, where it ran out of input. The version and the other envelope members may be
  // missing; only the app name and an articles list are required.
  const Case cases[] = {
      {"valid", R"({"app":"vellora","articles":)" + good + "}", ""},
      {"with a byte-order mark",
       "\xEF\xBB\xBF"
       R"({"app":"vellora","articles":[]})",
       ""},
      {"empty list", R"({"app":"vellora","version":"9","articles":[]})", ""},
      {"not JSON", R"({"app":"vellora",)",
       std::string(kBackupSyntaxPrefix) +
           "parse error at line 1, column 18: syntax error while parsing object key - unexpected end of input; "
           "expected string literal"},
      {"empty text", "",
       std::string(kBackupSyntaxPrefix) +
           "parse error at line 1, column 1: syntax error while parsing value - unexpected end "
           "of input; expected '[', '{', or a literal"},
      {"number too large to read", R"({"app":"vellora","articles":[],"exportedAt":1e999})",
       std::string(kBackupSyntaxPrefix) + "number overflow parsing '1e999'"},
      {"null", "null", kBackupFormatMessage},
      {"a list", "[]", kBackupFormatMessage},
      {"other app", R"({"app":"other","articles":[]})", kBackupFormatMessage},
      {"app missing", R"({"articles":[]})", kBackupFormatMessage},
      {"articles an object", R"({"app":"vellora","articles":{}})", kBackupFormatMessage},
      {"articles missing", R"({"app":"vellora"})", kBackupFormatMessage},
      {"broken article", R"({"app":"vellora","articles":[{"id":"a"}]})", project::kArticleBrokenMessage},
      {"same id twice",
       R"({"app":"vellora","articles":[)" + Json(article("a")).dump() + "," + Json(article("a")).dump() + "]}",
       project::kArticleBrokenMessage},
      {"broken outline",
       R"({"app":"vellora","articles":[)" +
           [] {
             // Starts from a valid article so that the outline, which has only one of its members,
             // is the only thing wrong.
             Json a = article("a");
             a["outline"] = {{"searchIntent", "i"}};
             return a.dump();
           }() +
           "]}",
       project::kOutlineInvalidMessage},
  };
  for (const auto& c : cases) {
    const ParsedBackup parsed = parseBackup(c.text);
    EXPECT_EQ(parsed.error, c.error) << c.name;
    // The articles are present exactly when the error is empty, so a caller may test either one.
    // An empty list still counts as present.
    EXPECT_EQ(parsed.articles.has_value(), c.error.empty()) << c.name;
  }
}

TEST(ExportBackup, RoundTripsEveryMemberAndNamesTheFileByUtcDate) {
  testing::TempDir downloads;
  // Makes the local date the 20th while the UTC date is the 19th, so a file name built from local
  // time would fail. tzset makes the C library read the changed variable.
  setenv("TZ", "Asia/Ho_Chi_Minh", 1);
  tzset();
  project::Article full = project::sampleArticle(5);
  // Adds a member that the article type has no field for; it has to survive the round trip as
  // well.
  full.extra["wordCount"] = 321;
  const std::vector<project::Article> library = {full, article("b")};
  const auto path = exportBackup(library, downloads.path(), kLateEveningAhead);
  EXPECT_EQ(path.filename(), "vellora-backup-2026-12-19.json");

  const std::string text = testing::readFile(path);
  const Json file = Json::parse(text);
  EXPECT_EQ(file["app"], "vellora");
  EXPECT_EQ(file["version"], kVersion);
  EXPECT_EQ(file["exportedAt"], 1797701400000);
  EXPECT_EQ(file["articleCount"], 2);
  // AppSettings holds the Gemini API keys, so a settings member here would write them into the
  // exported file.
  EXPECT_FALSE(file.contains("settings"));
  // The first 22 bytes fix the layout: two-space indentation, with the app name as the first
  // member.
  EXPECT_EQ(text.substr(0, 22), "{\n  \"app\": \"vellora\",\n");

  const ParsedBackup parsed = parseBackup(text);
  ASSERT_TRUE(parsed.articles);
  // Restoring into an empty library keeps every article in file order, so the result can be
  // compared with the original list directly.
  EXPECT_EQ(restoreBackup({}, *parsed.articles).articles, library);
}

TEST(ExportBackup, NeverReplacesAFileThatIsThere) {
  testing::TempDir downloads;
  // Takes the plain name before the first export. The two exports must then count up to (1) and
  // (2), and this content must stay as it is.
  std::ofstream(downloads.path() / "vellora-backup-2026-12-19.json") << "mine";
  const auto first = exportBackup({article("a")}, downloads.path(), kLateEveningAhead);
  const auto second = exportBackup({article("b")}, downloads.path(), kLateEveningAhead);
  EXPECT_EQ(first.filename(), "vellora-backup-2026-12-19 (1).json");
  EXPECT_EQ(second.filename(), "vellora-backup-2026-12-19 (2).json");
  EXPECT_EQ(testing::readFile(downloads.path() / "vellora-backup-2026-12-19.json"), "mine");
  // Each backup was written under another name first: none of those is left.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(downloads.path())) {
    names.insert(entry.path().filename().string());
  }
  // Comparing the whole set of names catches any extra file left in the folder as well as a
  // missing backup.
  EXPECT_EQ(names, (std::set<std::string>{"vellora-backup-2026-12-19.json", "vellora-backup-2026-12-19 (1).json",
                                          "vellora-backup-2026-12-19 (2).json"}));
}

TEST(ExportBackup, CreatesAMissingDownloadsFolder) {
  testing::TempDir home;
  // The Downloads folder does not exist yet; the export has to create it before it writes.
  const auto path = exportBackup({article("a")}, home.path() / "Downloads", kLateEveningAhead);
  EXPECT_EQ(path.parent_path(), home.path() / "Downloads");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(ExportBackup, AFolderThatCannotBeWrittenFailsWithItsSentence) {
  testing::TempDir downloads;
  std::ofstream(downloads.path() / "file") << "x";  // a folder cannot be made under a file
  // Stays empty if nothing is thrown, so an export that wrongly succeeds fails the comparison
  // below too.
  std::string failure;
  try {
    exportBackup({article("a")}, downloads.path() / "file" / "Downloads", kLateEveningAhead);
  } catch (const UserError& e) {
    failure = e.what();
  }
  EXPECT_EQ(failure, kDownloadFailedMessage);
}

TEST(RestoreBackup, AddsOnlyMissingArticlesInFrontAndCountsTheFile) {
  project::Article mine = article("b", "my version");
  const std::vector<project::Article> library = {mine, article("c")};
  const std::vector<project::Article> file = {article("a"), article("b", "their version"), article("d")};
  // Matching goes by id alone. The file's b is skipped because the library has one, a and d go in
  // front in file order, and b and c keep their places, which gives a, d, b, c.
  const RestoredLibrary restored = restoreBackup(library, file);
  // Counts what the file held, not what was added: 3, although only two articles were new.
  EXPECT_EQ(restored.fileArticleCount, 3u);
  ASSERT_EQ(restored.articles.size(), 4u);
  EXPECT_EQ(restored.articles[0].id, "a");
  EXPECT_EQ(restored.articles[1].id, "d");
  // The two versions of b differ, so this shows that the library's own version wins.
  EXPECT_EQ(restored.articles[2], mine);
  EXPECT_EQ(restored.articles[3].id, "c");
  EXPECT_EQ(restoreBackup(library, {}).articles, library);
}

}  // namespace
}  // namespace vellora::storage
