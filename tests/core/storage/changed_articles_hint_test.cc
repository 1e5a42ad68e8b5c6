// The save loop tells the store which articles changed; whatever the sequence of edits and
// failures, the snapshots must be exactly those of a store that compares every article.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/storage/storage_test_support.h"
#include "storage/project_save_loop.h"
#include "storage/sqlite_project_store.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

using testing::article;
using testing::library;

// What goes wrong with the save that follows a step's change.
enum class Fault {
  None,
  Vault,     // the key pool is not written, so the store is never asked
  Conflict,  // the store refuses: its newest revision is not the one expected
};

// One loop over its own database, writing with or without the changed-articles hint.
class Side {
 public:
  // Opens a store on its own file, loads six articles and starts a loop at the loaded revision.
  // The writers capture this object's address, so a Side has to stay where it was built.
  Side(const std::filesystem::path& file, bool hinted) : file_(file), store_(file) {
    const LoadedProject loaded = store_.load(library(6), {}, {});
    ProjectSaveLoop::Writers writers;
    writers.writeGeminiSection = [this](const Json&) {
      if (take(Fault::Vault)) throw UserError("vault");
    };
    const auto write = [this](const ProjectData& data, std::uint64_t expected, bool checkpoint,
                              const ChangedArticles& changed) {
      // Lowers only this call's copy, so the store's own revision check refuses the save. The
      // loop's idea of the revision is left alone and the next attempt can succeed.
      if (take(Fault::Conflict)) --expected;
      const auto kind = checkpoint ? SaveKind::Checkpoint : SaveKind::Change;
      // The revision returned here is what the loop will expect on its next save.
      return static_cast<std::uint64_t>(store_.save(data, static_cast<std::int64_t>(expected), kind, changed).revision);
    };
    if (hinted) {
      writers.writeSnapshot = write;
    } else {
      // Drops the loop's hint and passes none, which makes this side the reference that compares
      // every article.
      writers.writeSnapshot = [write](const ProjectData& data, std::uint64_t expected, bool checkpoint,
                                      const ChangedArticles&) {
        return write(data, expected, checkpoint, std::nullopt);
      };
    }
    // One fixed time on both sides, so their edits are equal article for article.
    loop_ = std::make_unique<ProjectSaveLoop>(loaded.data, static_cast<std::uint64_t>(loaded.revision), writers,
                                              ProjectSaveLoop::Listener{}, [] { return 1734567890000.0; });
  }

  ProjectSaveLoop& loop() { return *loop_; }
  SqliteProjectStore& store() { return store_; }
  // Has to be called before the change, because the change itself may start a save at once.
  void failNextSave(Fault fault) { fault_ = fault; }

  // Saves what is current, after the failed save the fault (if any) caused.
  std::vector<project::Article> settle() {
    // A failed save comes out of the future as a UserError. The fault is used up by then, so a
    // second failure is a real one and is left to end the test.
    try {
      loop_->retry().get();
    } catch (const UserError&) {
      loop_->retry().get();
    }
    // Reads the newest stored revision back from the database, not from the loop, so an article
    // that the hint missed would show up with its old content.
    return store_.snapshot(store_.history().front().revision).data.articles;
  }

  // Opens a second store on the same file with nothing to start from, so the articles can only
  // come from disk.
  std::vector<project::Article> reloaded() const { return SqliteProjectStore(file_).load({}, {}, {}).data.articles; }

 private:
  // Uses up the fault if it is the one asked about, and then answers true once. With Vault set,
  // asking for Conflict answers false and leaves it in place; asking for Vault answers true and
  // resets it to None.
  bool take(Fault fault) {
    // A copy is needed because a failed exchange overwrites it with the value it found.
    Fault expected = fault;
    return fault_.compare_exchange_strong(expected, Fault::None);
  }

  std::filesystem::path file_;
  SqliteProjectStore store_;
  // Atomic because the test sets it while the writers read it on the loop's own thread.
  std::atomic<Fault> fault_{Fault::None};
  // Declared last so that it is destroyed first: saves still queued then run while the store and
  // the fault exist.
  std::unique_ptr<ProjectSaveLoop> loop_;
};

void edit(ProjectSaveLoop& loop, const std::string& id, const std::string& content) {
  loop.updateArticle(id, Json{{"content", content}});
}

struct Step {
  const char* what;
  Fault fault;
  std::function<void(Side&)> act;
};

TEST(ChangedArticlesHint, StoresExactlyWhatComparingEveryArticleStores) {
  // The steps run in order on the same two sides and build on each other, so what a failed save
  // leaves behind is carried into the next step. Moving a step changes what the later ones test.
  const std::vector<Step> steps = {
      {"first edit after the load", Fault::None, [](Side& s) { edit(s.loop(), "art-1", "một"); }},
      {"two articles edited before one save", Fault::None,
       [](Side& s) {
         // Both ids have to reach the store, whether one save picks up the two edits or each gets
         // its own.
         edit(s.loop(), "art-2", "hai");
         edit(s.loop(), "art-3", "ba");
       }},
      {"an edit whose save never reaches the store", Fault::Vault, [](Side& s) { edit(s.loop(), "art-4", "bốn"); }},
      {"an edit the store refuses", Fault::Conflict, [](Side& s) { edit(s.loop(), "art-5", "năm"); }},
      {"the same article edited again", Fault::None, [](Side& s) { edit(s.loop(), "art-5", "năm nữa"); }},
      {"an edit back to a stored version", Fault::None, [](Side& s) { edit(s.loop(), "art-1", "nội dung"); }},
      {"a delete", Fault::None,
       [](Side& s) {
         s.loop().setArticles([](const std::vector<project::Article>& list) {
           std::vector<project::Article> next = list;
           // A removal replaces the whole list, so there is no edited article for a hint to name.
           next.erase(next.begin() + 2);
           return next;
         });
       }},
      {"an edit after the delete", Fault::None, [](Side& s) { edit(s.loop(), "art-4", "sau khi xóa"); }},
      {"a reorder whose save fails", Fault::Vault,
       [](Side& s) {
         s.loop().setArticles([](const std::vector<project::Article>& list) {
           std::vector<project::Article> next = list;
           // Every article stays equal and only the order changes, so a hint about contents alone
           // would miss it.
           std::reverse(next.begin(), next.end());
           return next;
         });
       }},
      {"an edit after the reorder", Fault::None, [](Side& s) { edit(s.loop(), "art-0", "đầu"); }},
      {"a settings change alone", Fault::None,
       [](Side& s) {
         project::AppSettings settings = s.loop().settings();
         settings.geminiModel = "custom";
         s.loop().setSettings(settings);
       }},
      {"a restore of the loaded version", Fault::None, [](Side& s) { s.loop().setArticles(library(6).articles); }},
      {"an edit after the restore", Fault::None, [](Side& s) { edit(s.loop(), "art-2", "khôi phục rồi sửa"); }},
      {"a new article", Fault::None,
       [](Side& s) {
         s.loop().setArticles([](const std::vector<project::Article>& list) {
           std::vector<project::Article> next = list;
           // Inserting at the front shifts every other article by one place without changing it.
           next.insert(next.begin(), article("art-new", "mới"));
           return next;
         });
       }},
      {"the new article edited", Fault::None, [](Side& s) { edit(s.loop(), "art-new", "mới sửa"); }},
      {"a checkpoint with an edit", Fault::None,
       [](Side& s) {
         edit(s.loop(), "art-3", "mốc");
         // Waits for the checkpoint inside the step, so the settling that follows may find nothing
         // left to write.
         s.loop().checkpoint().get();
       }},
  };

  testing::TempDir dir;
  Side hinted(dir.path() / "hinted.sqlite3", true);
  Side compared(dir.path() / "compared.sqlite3", false);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (Side* side : {&hinted, &compared}) {
      // Both sides get the same fault before the same action, so any difference in the result
      // comes from the hint.
      side->failNextSave(step.fault);
      step.act(*side);
    }
    const std::vector<project::Article> stored = hinted.settle();
    // Checks first against the loop's memory and then against the comparing side, so an error that
    // both stores shared would still be seen.
    EXPECT_EQ(stored, hinted.loop().articles());
    EXPECT_EQ(stored, compared.settle());
  }
  EXPECT_EQ(hinted.reloaded(), hinted.loop().articles());
  EXPECT_EQ(hinted.reloaded(), compared.reloaded());
}

}  // namespace
}  // namespace vellora::storage
