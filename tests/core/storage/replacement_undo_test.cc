// Replacements from outside the editor over a real snapshot database: the checkpoint before
// each one holds what it replaced, and undo puts that back exactly.
#include "storage/replacement_undo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "core/storage/storage_test_support.h"
#include "storage/sqlite_project_store.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

using testing::article;
using testing::failureOf;

class ReplacementUndoTest : public ::testing::Test {
 protected:
  // Wires a save loop to a real store, starting from the revision that load returned, so the
  // loop's first write names the revision the store holds. Article a1 carries accents, markup, a
  // double space and a meta description, so an undo that normalised the text or forgot a field
  // would show up in the byte comparison.
  void SetUp() override {
    store_ = std::make_shared<SqliteProjectStore>(dir_.path() / "p.sqlite3");
    ProjectData start;
    start.articles = {article("a1", "Đoạn riêng của tôi.\n\n## Mục\n\nChữ *nghiêng* và  hai dấu cách."), article("a2")};
    start.articles[0].metaDescription = "Mô tả tôi gõ";
    const LoadedProject loaded = store_->load(start, {}, {});
    ProjectSaveLoop::Writers writers;
    writers.writeGeminiSection = [](const Json&) {};
    writers.writeSnapshot = [this](const ProjectData& data, std::uint64_t expected, bool checkpoint,
                                   const ChangedArticles& changed) {
      // Thrown before the store is touched, so a failed write leaves the database as it was.
      if (failSnapshots_) throw UserError("Không đủ dung lượng để lưu bài viết.");
      const auto kind = checkpoint ? SaveKind::Checkpoint : SaveKind::Change;
      return static_cast<std::uint64_t>(
          store_->save(data, static_cast<std::int64_t>(expected), kind, changed).revision);
    };
    // The clock is constant, so nothing taken from it can vary between runs.
    loop_ = std::make_shared<ProjectSaveLoop>(loaded.data, loaded.revision, writers, ProjectSaveLoop::Listener{},
                                              [] { return 1800000000000.0; });
    undo_ = std::make_unique<ReplacementUndo>(loop_);
  }

  // The newest checkpoint's copy of an article.
  project::Article checkpointed(const std::string& id) {
    // Waits for the loop's writes first, since the history is read straight from the store. It
    // runs newest first, so the first match is the latest; a checkpoint without this article is
    // passed over for an older one.
    loop_->retry().get();
    for (const auto& info : store_->history()) {
      if (!info.checkpoint) continue;
      for (const auto& a : store_->snapshot(info.revision).data.articles) {
        if (a.id == id) return a;
      }
    }
    ADD_FAILURE() << "no checkpoint holds " << id;
    return {};
  }

  static std::string bytes(const project::Article& a) { return Json(a).dump(); }
  static std::function<Json(const project::Article&)> set(Json partial) {
    return [partial](const project::Article&) { return partial; };
  }

  // Members are destroyed in reverse order, so the directory outlives the store whose database
  // lies in it.
  testing::TempDir dir_;
  std::shared_ptr<SqliteProjectStore> store_;
  std::shared_ptr<ProjectSaveLoop> loop_;
  std::unique_ptr<ReplacementUndo> undo_;
  // Atomic because the writer that reads it may run on another thread than the test.
  std::atomic<bool> failSnapshots_ = false;
};

TEST_F(ReplacementUndoTest, UndoPutsTheArticleBackByteForByte) {
  const project::Article original = *loop_->article("a1");
  const auto replaced = undo_->replaceArticle("a1", set({{"content", "Bản viết lại ngắn."}}));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(loop_->article("a1")->content, "Bản viết lại ngắn.");
  EXPECT_EQ(bytes(replaced->before), bytes(original));
  EXPECT_EQ(bytes(checkpointed("a1")), bytes(original)) << "the checkpoint holds what was replaced";

  const UndoResult result = undo_->undo(replaced->undoId);
  EXPECT_EQ(result.articleId, "a1");
  EXPECT_EQ(bytes(*loop_->article("a1")), bytes(original));
  // The check above saw only memory; once pending writes are done, the newest stored version must
  // hold the restored article too.
  loop_->retry().get();
  EXPECT_EQ(bytes(store_->snapshot(store_->history().front().revision).data.articles[0]), bytes(original));
}

TEST_F(ReplacementUndoTest, AFailedCheckpointReplacesNothing) {
  const project::Article original = *loop_->article("a1");
  failSnapshots_ = true;
  EXPECT_EQ(failureOf([&] {
              undo_->replaceArticle("a1", set({{"content", "mới"}}));
            }),
            kReplacementBackupFailedMessage);
  EXPECT_EQ(*loop_->article("a1"), original);
  // The callback would empty the library, so two articles left below means that this replacement
  // did not go ahead without its checkpoint either.
  EXPECT_EQ(failureOf([&] { undo_->replaceLibrary([](const auto&) { return ReplacementUndo::ArticleList{}; }); }),
            kReplacementBackupFailedMessage);
  EXPECT_EQ(loop_->articles().size(), 2u);
}

TEST_F(ReplacementUndoTest, EditsAfterTheReplacementAreCheckpointedBeforeTheUndo) {
  const project::Article original = *loop_->article("a1");
  const auto replaced = undo_->replaceArticle("a1", set({{"content", "Bản viết lại."}}));
  ASSERT_TRUE(replaced);
  loop_->updateArticle("a1", {{"content", "Bản viết lại, tôi sửa thêm."}});

  undo_->undo(replaced->undoId);
  EXPECT_EQ(bytes(*loop_->article("a1")), bytes(original));
  // The replacement's own checkpoint held the original, so finding the later edit here proves that
  // undo wrote a checkpoint of its own before restoring.
  EXPECT_EQ(checkpointed("a1").content, "Bản viết lại, tôi sửa thêm.");
}

TEST_F(ReplacementUndoTest, OnlyTheLatestReplacementUndoesAndOnlyOnce) {
  const auto first = undo_->replaceArticle("a1", set({{"content", "một"}}));
  const auto second = undo_->replaceArticle("a2", set({{"title", "hai"}}));
  ASSERT_TRUE(first && second);
  // The second replacement touched another article, yet it still retires the first id. The refused
  // undo must leave a1 as it is.
  EXPECT_EQ(failureOf([&] { undo_->undo(first->undoId); }), kUndoGoneMessage);
  EXPECT_EQ(loop_->article("a1")->content, "một");
  undo_->undo(second->undoId);
  EXPECT_EQ(failureOf([&] { undo_->undo(second->undoId); }), kUndoGoneMessage);
  // An unknown article gives an empty result, not an exception.
  EXPECT_FALSE(undo_->replaceArticle("missing", set({{"content", "x"}})));
}

TEST_F(ReplacementUndoTest, AnUndoOfADeletedArticleSaysSo) {
  const auto replaced = undo_->replaceArticle("a1", set({{"content", "mới"}}));
  ASSERT_TRUE(replaced);
  loop_->setArticles({*loop_->article("a2")});
  EXPECT_EQ(failureOf([&] { undo_->undo(replaced->undoId); }), kUndoArticleGoneMessage);
  // The refused undo must not bring a1 back into the library.
  EXPECT_EQ(loop_->articles().size(), 1u);
}

TEST_F(ReplacementUndoTest, ALibraryReplacementUndoesExactly) {
  const auto original = loop_->articles();
  const std::uint64_t undoId = undo_->replaceLibrary(
      [](const ReplacementUndo::ArticleList&) { return ReplacementUndo::ArticleList{article("v")}; });
  EXPECT_EQ(loop_->articles().size(), 1u);
  // A library undo concerns no single article, so it names none.
  EXPECT_EQ(undo_->undo(undoId).articleId, std::nullopt);
  EXPECT_EQ(loop_->articles(), original);
}

}  // namespace
}  // namespace vellora::storage
