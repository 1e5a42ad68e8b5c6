/*
 * Feeds backup texts to backup-check and compares the JSON verdict it prints. The verdict is
 * carried by the ok member and not by the exit code, which is 0 for good and bad backups alike.
 * Expected messages come from the storage and project constants, so a change of wording there
 * needs no change here.
 */
#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "project/article.h"
#include "storage/backup_file.h"
#include "text/json.h"

namespace vellora {
namespace {

using testing::runCli;

TEST(BackupCheckCli, ReportsWhatARestoreWouldSayAndAlwaysExitsZero) {
  const Json article = project::sampleArticle(7);
  struct Case {
    const char* name;
    std::string input;
    Json expected;
  };
  const Case cases[] = {
      {"accepted", Json{{"app", "vellora"}, {"articles", {article}}}.dump(),
       Json{{"ok", true}, {"articles", {article}}}},
      {"not a backup", R"({"app":"x","articles":[]})", Json{{"ok", false}, {"error", storage::kBackupFormatMessage}}},
      {"broken article", R"({"app":"vellora","articles":[1]})",
       Json{{"ok", false}, {"error", project::kArticleBrokenMessage}}},
  };
  for (const auto& c : cases) {
    const auto result = runCli({"backup-check"}, c.input);
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(Json::parse(result.out), c.expected) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
  }
}

TEST(BackupCheckCli, ASyntaxErrorWithBrokenBytesStillGivesJson) {
  const auto result = runCli({"backup-check"}, "{\"app\": \xff\xfe");
  EXPECT_EQ(result.exitCode, 0);
  const Json out = Json::parse(result.out);
  EXPECT_EQ(out["ok"], false);
  // The bytes \xff\xfe are not valid UTF-8 and must not break the JSON that reports them. Only the
  // prefix is compared, leaving the detail after it free.
  EXPECT_EQ(out["error"].get<std::string>().rfind(storage::kBackupSyntaxPrefix, 0), 0u);
}

// Exit code 2 is kept for a wrong command line, even when the input could be read.
TEST(BackupCheckCli, ArgumentsAreBadUsage) {
  const auto result = runCli({"backup-check", "file.json"}, "{}");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace vellora
