/*
 * Drives the save loop from edits to writes with fake storage and a fake clock. An edit changes
 * the data in memory at once and queues a save, which writes the key section to the vault and then
 * a snapshot on top of the last known revision. The fixture joins the loop to FakeStorage, which
 * records, refuses or holds writes, and to Heard, which collects the loop's events. Because saves
 * run on another thread, tests settle the loop before they read the records. To overlap an edit
 * with a save, a test calls hold, edits, waits until the write is held, and then releases it.
 */
#include "storage/project_save_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "text/user_error.h"

namespace vellora::storage {
namespace {

using namespace std::chrono_literals;

// The fixed times of 1000 lie below the fixture's clock, so an article stamped by an edit can be
// told from an untouched one.
project::Article makeArticle(std::string id, std::string title = "Tiêu đề") {
  project::Article a;
  a.id = std::move(id);
  a.title = std::move(title);
  a.content = "Nội dung";
  a.createdAt = 1000;
  a.updatedAt = 1000;
  return a;
}

// The starting data of each loop. It is built anew on each call, so tests can also compare against
// it to show that nothing changed.
ProjectData twoArticles() {
  ProjectData d;
  d.articles = {makeArticle("art-1"), makeArticle("art-2")};
  d.settings.geminiApiKey = "AIzaKEY-1";
  d.settings.geminiApiKeys = {"AIzaKEY-1", "AIzaKEY-2"};
  return d;
}

// Stands in for the vault and the snapshot store: records every write in order, can fail the
// next writes, and can hold a write until the test lets it go.
struct FakeStorage {
  // One successful write. A vault write fills only the section; a snapshot fills the data, the
  // revision it expected and the checkpoint flag.
  struct Write {
    std::string kind;  // "vault" or "snapshot"
    Json vaultSection;
    ProjectData data;
    std::uint64_t expectedRevision = 0;
    bool checkpoint = false;
  };

  // Taken by the writers and by the helpers below, since the loop calls the writers on a thread
  // other than the test's.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Write> writes;
  // The revision a snapshot has to expect. A success raises it and returns the new value: a save
  // expecting 7 returns 8, and the next one must expect 8.
  std::uint64_t revision = 7;
  std::function<void()> vaultFailure;     // throws when set
  std::function<void()> snapshotFailure;  // throws when set
  // Set by the test to stop the next vault write; waiting is the writer's answer that it has got
  // there.
  bool holding = false;
  bool waiting = false;

  ProjectSaveLoop::Writers writers() {
    return {
        [this](const Json& section) {
          // A unique_lock, because the wait below has to give up the mutex while the writer is
          // held; otherwise release could never take it.
          std::unique_lock lock(mutex);
          // Announced before the wait, so that waitUntilHeld can wake. When nothing is held the
          // wait returns at once and the flag is cleared again.
          waiting = true;
          changed.notify_all();
          changed.wait(lock, [this] { return !holding; });
          waiting = false;
          // Throws before the write is recorded, so the list holds successful writes only. The
          // snapshot writer below keeps the same order.
          if (vaultFailure) vaultFailure();
          writes.push_back({"vault", section, {}, 0, false});
        },
        [this](const ProjectData& data, std::uint64_t expected, bool checkpoint, const ChangedArticles&) {
          std::lock_guard lock(mutex);
          if (snapshotFailure) snapshotFailure();
          // Refuses a save based on an old revision, so a loop that lost track of the returned
          // revision would fail here.
          if (expected != revision) throw UserError("conflict");
          writes.push_back({"snapshot", {}, data, expected, checkpoint});
          return ++revision;
        },
    };
  }

  // Call this before the edit. Afterwards the vault write may already have gone through.
  void hold() {
    std::lock_guard lock(mutex);
    holding = true;
  }
  // Returns once a save has started and is stopped in its vault write. Edits made from then on
  // belong to a later save.
  void waitUntilHeld() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return waiting; });
  }
  void release() {
    {
      // The inner block drops the mutex before the notification, so the woken writer can take it
      // straight away.
      std::lock_guard lock(mutex);
      holding = false;
    }
    changed.notify_all();
  }
  // Copies under the lock, so the result stays valid while further saves are recorded.
  std::vector<Write> snapshots() {
    std::lock_guard lock(mutex);
    std::vector<Write> out;
    for (const Write& w : writes) {
      if (w.kind == "snapshot") out.push_back(w);
    }
    return out;
  }
  std::vector<std::string> kinds() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const Write& w : writes) out.push_back(w.kind);
    return out;
  }
};

// Records what the listener heard.
struct Heard {
  std::mutex mutex;
  std::vector<SaveStatus> statuses;
  std::vector<project::Article> articles;
  std::vector<std::size_t> replacedSizes;
  std::vector<project::AppSettings> settings;

  ProjectSaveLoop::Listener listener() {
    // The callbacks go by position: one article edited, the list replaced, the settings changed,
    // the status changed. Each takes the lock because edits and saves can report from different
    // threads.
    return {
        [this](const project::Article& a) {
          std::lock_guard lock(mutex);
          articles.push_back(a);
        },
        [this](const std::vector<project::Article>& list) {
          std::lock_guard lock(mutex);
          replacedSizes.push_back(list.size());
        },
        [this](const project::AppSettings& s) {
          std::lock_guard lock(mutex);
          settings.push_back(s);
        },
        [this](const StatusReport& r) {
          std::lock_guard lock(mutex);
          statuses.push_back(r.status);
        },
    };
  }
};

class ProjectSaveLoopTest : public ::testing::Test {
 protected:
  FakeStorage storage;
  Heard heard;
  // Atomic because the loop reads the clock on whichever thread makes the edit.
  std::atomic<double> now{5000};
  // Declared last on purpose. Its initializer uses the members above, and it is destroyed before
  // them, so its remaining saves still find the storage and the listener.
  std::unique_ptr<ProjectSaveLoop> loop = makeLoop();

  // The revision is read when the loop is made, so a test that resets it has to do so before
  // calling this.
  std::unique_ptr<ProjectSaveLoop> makeLoop() {
    return std::make_unique<ProjectSaveLoop>(twoArticles(), storage.revision, storage.writers(), heard.listener(),
                                             [this] { return now.load(); });
  }
  // A retry queues behind every earlier save, so its settling means they have all settled.
  void settle() {
    try {
      // A failed save is swallowed here; tests that care read it from the status or call retry
      // themselves.
      loop->retry().get();
    } catch (const UserError&) {
    }
  }
};

TEST_F(ProjectSaveLoopTest, StartsSavedOnTheLoadedData) {
  EXPECT_EQ(loop->status(), (SaveStatus{"saved", ""}));
  EXPECT_EQ(loop->data(), twoArticles());
  EXPECT_FALSE(loop->hasUnsavedChanges());
  settle();
  EXPECT_TRUE(storage.writes.empty()) << "nothing changed, nothing written";
}

TEST_F(ProjectSaveLoopTest, AChangeWritesTheVaultThenTheSnapshotOnTheLastRevision) {
  // The function gets the current settings and returns the new ones, so it can add a key without
  // reading them first.
  loop->setSettings([](project::AppSettings s) {
    s.geminiApiKeys.push_back("AIzaKEY-3");
    return s;
  });
  // Finishes the first save before the next change. Without it the two changes could share one
  // save, and the list of writes below would be shorter.
  settle();
  loop->setArticles({makeArticle("art-9")});
  settle();

  EXPECT_EQ(storage.kinds(), (std::vector<std::string>{"vault", "snapshot", "vault", "snapshot"}));
  // The vault gets only the key members, not the settings as a whole.
  EXPECT_EQ(storage.writes[0].vaultSection,
            (Json{{"geminiApiKey", "AIzaKEY-1"}, {"geminiApiKeys", {"AIzaKEY-1", "AIzaKEY-2", "AIzaKEY-3"}}}));
  const auto snaps = storage.snapshots();
  EXPECT_EQ(snaps[0].expectedRevision, 7u);
  EXPECT_EQ(snaps[1].expectedRevision, 8u) << "each save expects the revision the last one made";
  EXPECT_FALSE(snaps[0].checkpoint);
  EXPECT_EQ(snaps[1].data.articles.size(), 1u);
  EXPECT_EQ(loop->status(), (SaveStatus{"saved", ""}));
  EXPECT_FALSE(loop->hasUnsavedChanges());

  std::lock_guard lock(heard.mutex);
  EXPECT_EQ(heard.settings.size(), 1u);
  EXPECT_EQ(heard.replacedSizes, std::vector<std::size_t>{1});
  ASSERT_GE(heard.statuses.size(), 2u);
  // Only the first and last statuses are checked, because the number in between depends on how the
  // saves fall.
  EXPECT_EQ(heard.statuses.front(), (SaveStatus{"saving", ""}));
  EXPECT_EQ(heard.statuses.back(), (SaveStatus{"saved", ""}));
}

TEST_F(ProjectSaveLoopTest, ChangesMadeDuringASaveCoalesceIntoOneMoreSave) {
  // Holds the first save in its vault write, so the four edits below certainly arrive while it
  // runs.
  storage.hold();
  loop->updateArticle("art-1", {{"content", "a"}});
  storage.waitUntilHeld();
  for (const char* text : {"ab", "abc", "abcd", "abcde"}) {
    loop->updateArticle("art-1", {{"content", text}});
  }
  EXPECT_EQ(loop->status().status, "saving");
  storage.release();
  settle();

  const auto snaps = storage.snapshots();
  // Five edits give two snapshots: "a", which was already on its way, and "abcde", the newest
  // state. The three texts in between are never written.
  ASSERT_EQ(snaps.size(), 2u) << "the first save, then one for the newest data only";
  EXPECT_EQ(snaps[0].data.articles[0].content, "a");
  EXPECT_EQ(snaps[1].data.articles[0].content, "abcde");
  EXPECT_EQ(loop->status(), (SaveStatus{"saved", ""}));
}

TEST_F(ProjectSaveLoopTest, CheckpointWritesAMarkedSnapshotEvenWithNothingChanged) {
  // A checkpoint writes even though the data equals what was loaded, while the retry after it
  // finds nothing unsaved and writes nothing.
  loop->checkpoint().get();
  loop->retry().get();

  const auto snaps = storage.snapshots();
  ASSERT_EQ(snaps.size(), 1u) << "a retry with nothing changed writes nothing";
  EXPECT_TRUE(snaps[0].checkpoint);
  EXPECT_EQ(snaps[0].data, twoArticles());
  EXPECT_EQ(loop->status(), (SaveStatus{"saved", ""}));
}

TEST_F(ProjectSaveLoopTest, FailuresBecomeTheStatusSentenceAndKeepTheDataInMemory) {
  // One way to make a save fail, the sentence the user should see, and which of the two writes
  // still goes through.
  struct Case {
    const char* name;
    std::function<void()> vaultFailure;
    std::function<void()> snapshotFailure;
    std::string sentence;
    bool vaultWritten;
    bool snapshotWritten;  // the articles are stored though the save failed
  };
  const std::string vaultSentence =
      "Chưa thể lưu vào kho bảo mật hoặc cấu hình đã đổi ở cửa sổ khác. Thông tin cũ được giữ "
      "nguyên; hãy thử lại hoặc mở lại ứng dụng.";
  const std::string full = "Không đủ dung lượng để lưu bài viết.";
  // A UserError's own sentence is shown as it is. An empty one, or any other exception, gives the
  // general sentence instead, so internal text such as an SQLite message stays out of the status.
  const Case cases[] = {
      {"disk full", {}, [&] { throw UserError(full); }, full, true, false},
      {"store sentence passes through",
       {},
       [] { throw UserError("Dữ liệu đã thay đổi trong cửa sổ khác."); },
       "Dữ liệu đã thay đổi trong cửa sổ khác.",
       true,
       false},
      {"empty sentence", {}, [] { throw UserError(""); }, kSaveFailedMessage, true, false},
      {"foreign exception text is not shown",
       {},
       [] { throw std::runtime_error("sqlite3_step: internal detail"); },
       kSaveFailedMessage,
       true,
       false},
      {"a refused key pool does not hold the articles back",
       [&] { throw UserError(vaultSentence); },
       {},
       vaultSentence,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storage.writes.clear();
    // The revision goes back to 7 before the loop is made, because the loop starts from it. A
    // mismatch would turn each case into a conflict.
    storage.revision = 7;
    loop = makeLoop();
    storage.vaultFailure = c.vaultFailure;
    storage.snapshotFailure = c.snapshotFailure;

    loop->updateArticle("art-2", {{"title", "Mới"}});
    try {
      loop->retry().get();
      // Reached only if the retry succeeds. It records a failure without throwing, so the checks
      // below still run.
      ADD_FAILURE() << "retry should fail";
    } catch (const UserError& e) {
      EXPECT_EQ(e.what(), c.sentence);
    }
    EXPECT_EQ(loop->status(), (SaveStatus{"error", c.sentence}));
    EXPECT_EQ(loop->article("art-2")->title, "Mới");
    EXPECT_TRUE(loop->hasUnsavedChanges());
    const auto written = storage.snapshots();
    // An assertion, because the next check indexes the list. It also shows that the edit's save
    // and the retry together stored the articles just once, even though the vault refused both
    // times.
    ASSERT_EQ(written.size(), c.snapshotWritten ? 1u : 0u);
    if (c.snapshotWritten) {
      EXPECT_EQ(written[0].data.articles[1].title, "Mới");
    }
    const auto kinds = storage.kinds();
    // Tests only whether the vault was written, since the edit's own save and the retry may each
    // write it.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "vault") > 0, c.vaultWritten);

    // The error stays until a save succeeds for the current data; stored articles are not
    // written again for it.
    storage.vaultFailure = {};
    storage.snapshotFailure = {};
    loop->retry().get();
    EXPECT_EQ(loop->status(), (SaveStatus{"saved", ""}));
    EXPECT_FALSE(loop->hasUnsavedChanges());
    // One snapshot in every case. Where the snapshot failed this is the retry's first success;
    // where only the vault failed it is the one stored earlier, not a second copy.
    ASSERT_EQ(storage.snapshots().size(), 1u);
    EXPECT_EQ(storage.snapshots().back().data.articles[1].title, "Mới");
    // Failed attempts must not move the expected revision on, so the save that succeeds still
    // builds on 7.
    EXPECT_EQ(storage.snapshots().back().expectedRevision, 7u);
  }
}

TEST_F(ProjectSaveLoopTest, UpdateArticleMergesOnlyTheGivenMembersAndStampsTheTime) {
  project::Article withExtras = makeArticle("art-1");
  withExtras.featuredImage = "https://images.example/a.jpg";
  withExtras.extra = Json{{"pinned", true}};
  loop->setArticles({withExtras, makeArticle("art-2")});
  // Lets the save of the new list finish before the clock moves, so 9000 can only come from the
  // edit below.
  settle();
  now = 9000;

  // Members that are not named keep their values, and a null clears an optional one. The same null
  // on a required member is refused, as the next test shows.
  const auto updated = loop->updateArticle("art-1", {{"content", "## Mở đầu"}, {"featuredImage", nullptr}});
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->content, "## Mở đầu");
  EXPECT_EQ(updated->title, "Tiêu đề");
  EXPECT_FALSE(updated->featuredImage) << "null removes an optional member";
  EXPECT_EQ(updated->extra, (Json{{"pinned", true}})) << "members it does not know stay";
  EXPECT_EQ(updated->updatedAt, 9000);
  EXPECT_EQ(loop->article("art-2")->updatedAt, 1000) << "the other article is untouched";
  settle();
  std::lock_guard lock(heard.mutex);
  // Replacing the list earlier was reported through the list callback, so it does not count here.
  ASSERT_EQ(heard.articles.size(), 1u) << "one edit, one article event";
  EXPECT_EQ(heard.articles[0].id, "art-1");
}

TEST_F(ProjectSaveLoopTest, RefusedEditsChangeNothingAndSaveNothing) {
  struct Case {
    const char* name;
    std::function<void(ProjectSaveLoop&)> edit;
    std::string sentence;
  };
  // Each edit breaks one rule: a known content type, a required title, an unchanged id, an object
  // as the patch, a complete outline, unique ids, a supported language.
  const Case cases[] = {
      {"unknown content type",
       [](ProjectSaveLoop& l) {
         l.updateArticle("art-1", {{"contentType", "video"}});
       },
       project::kArticleBrokenMessage},
      {"required member removed",
       [](ProjectSaveLoop& l) {
         l.updateArticle("art-1", {{"title", nullptr}});
       },
       project::kArticleBrokenMessage},
      {"another id",
       [](ProjectSaveLoop& l) {
         l.updateArticle("art-1", {{"id", "art-2"}});
       },
       project::kArticleBrokenMessage},
      {"not an object", [](ProjectSaveLoop& l) { l.updateArticle("art-1", Json::array()); },
       project::kArticleBrokenMessage},
      {"broken outline",
       [](ProjectSaveLoop& l) {
         l.updateArticle("art-1", {{"outline", {{"titles", "x"}}}});
       },
       project::kOutlineInvalidMessage},
      {"duplicate ids in a new list",
       [](ProjectSaveLoop& l) {
         l.setArticles({makeArticle("x"), makeArticle("x")});
       },
       project::kArticleBrokenMessage},
      {"settings in an unknown language",
       [](ProjectSaveLoop& l) {
         l.setSettings([](project::AppSettings s) {
           s.language = "fr";
           return s;
         });
       },
       project::kSettingsInvalidMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The refusal is thrown from the call itself, before anything is stored or queued, so the
      // caller learns of it without waiting for a save.
      c.edit(*loop);
      ADD_FAILURE() << "edit should be refused";
    } catch (const UserError& e) {
      EXPECT_EQ(e.what(), c.sentence);
    }
    // All cases share one loop. Comparing with the starting data after each one shows that no
    // half-applied edit reaches the next.
    EXPECT_EQ(loop->data(), twoArticles());
    EXPECT_FALSE(loop->hasUnsavedChanges());
  }
  // An unknown id is not an error: the result is empty and no save follows.
  EXPECT_FALSE(loop->updateArticle("no-such-article", {{"title", "x"}}));
  settle();
  EXPECT_TRUE(storage.writes.empty());
}

TEST_F(ProjectSaveLoopTest, AConditionalEditThatNoLongerHoldsChangesNothing) {
  // The condition is given the article as it is now. Its content is "Nội dung", so the comparison
  // is false and the edit is dropped.
  const auto stale = [](const project::Article& a) { return a.content == "what was there before"; };
  EXPECT_FALSE(loop->updateArticleIf("art-1", {{"content", "AI"}}, stale));
  EXPECT_EQ(loop->data(), twoArticles());
  const auto current = [](const project::Article&) { return true; };
  const auto updated = loop->updateArticleIf("art-1", {{"content", "AI"}}, current);
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->content, "AI");
}

TEST_F(ProjectSaveLoopTest, CloseIsDecidedBySavingFirst) {
  struct Case {
    const char* name;
    bool aiWriting;
    bool saveFails;
    ProjectSaveLoop::CloseDecision decision;
    std::string status;
  };
  // The three outcomes of a plain close: everything saved, a run still writing, and a save that
  // fails and so keeps the window and the unsaved edit.
  const Case cases[] = {
      {"saved: the window may go", false, false, ProjectSaveLoop::CloseDecision::kDestroyWindow, "saved"},
      // Asking is no failure: the status keeps saving the edit as before.
      {"AI writing: ask first", true, false, ProjectSaveLoop::CloseDecision::kAskToStopWriting, "saved"},
      {"failed save: stays open", false, true, ProjectSaveLoop::CloseDecision::kKeepOpen, "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storage.writes.clear();
    storage.revision = 7;
    loop = makeLoop();
    storage.snapshotFailure =
        c.saveFails ? std::function<void()>([] { throw UserError("Không đủ dung lượng để lưu bài viết."); })
                    : std::function<void()>();
    bool stopped = false;
    // The callback is how the loop would end a run; the flag it sets shows whether it was called.
    loop->setAiWriting(c.aiWriting, [&stopped] { stopped = true; });
    loop->updateArticle("art-1", {{"content", "chưa lưu"}});
    // Saves the edit before asking. In this case the decision comes back without a save, so the
    // status could otherwise still be "saving" when it is checked.
    if (c.aiWriting) loop->retry().get();

    EXPECT_EQ(loop->decideClose(), c.decision);
    EXPECT_EQ(loop->status().status, c.status);
    EXPECT_FALSE(stopped) << "the close button alone never ends a run";
    storage.snapshotFailure = {};
  }
}

TEST_F(ProjectSaveLoopTest, StopAndCloseEndsTheRunThenSavesEverything) {
  // Declared outside the callback so that it can be joined after the close has returned.
  std::thread run;
  loop->setAiWriting(true, [&] {
    // The run ends on its own thread a little later, storing nothing.
    run = std::thread([&] {
      std::this_thread::sleep_for(20ms);
      loop->setAiWriting(false);
    });
  });
  // Made while the run is still on, this edit has to be part of what the close saves.
  loop->updateArticle("art-2", {{"content", "sửa trong lúc AI viết"}});

  // With this intent the loop calls the stop callback itself instead of asking, and decides only
  // after the run has ended and the data is saved.
  EXPECT_EQ(loop->decideClose(ProjectSaveLoop::CloseIntent::kStopWritingAndClose),
            ProjectSaveLoop::CloseDecision::kDestroyWindow);
  // Also shows that the callback ran, since joining a thread that was never started throws.
  run.join();
  EXPECT_FALSE(loop->aiWriting());
  EXPECT_FALSE(loop->hasUnsavedChanges());
  EXPECT_EQ(storage.snapshots().back().data.articles[1].content, "sửa trong lúc AI viết");
  EXPECT_EQ(loop->status().status, "saved");
}

TEST_F(ProjectSaveLoopTest, ASecondCloseRequestWhileTheFirstSavesDoesNothing) {
  storage.hold();
  // Gives the close something to wait for: this save is held, so the first closer cannot finish
  // before the release.
  loop->updateArticle("art-1", {{"content", "chưa lưu"}});
  storage.waitUntilHeld();
  // Whichever claims the close first waits for the held save; the other returns at once.
  std::atomic<int> finished{0};
  // One slot for each thread, so the two never write the same variable.
  ProjectSaveLoop::CloseDecision decisions[2];
  std::vector<std::thread> closers;
  for (auto& decision : decisions) {
    closers.emplace_back([&] {
      decision = loop->decideClose();
      ++finished;
    });
  }
  while (finished == 0) std::this_thread::sleep_for(1ms);
  storage.release();
  for (auto& c : closers) c.join();
  // Which thread claims the close first is not fixed. Sorting by enumerator order puts
  // kDestroyWindow before kAlreadyHandling, so the checks do not depend on the winner.
  std::sort(std::begin(decisions), std::end(decisions));
  EXPECT_EQ(decisions[0], ProjectSaveLoop::CloseDecision::kDestroyWindow);
  EXPECT_EQ(decisions[1], ProjectSaveLoop::CloseDecision::kAlreadyHandling);
}

TEST_F(ProjectSaveLoopTest, AnEditMadeWhileTheCloseSavesIsSavedBeforeTheWindowGoes) {
  storage.hold();
  loop->updateArticle("art-1", {{"content", "gõ"}});
  storage.waitUntilHeld();
  ProjectSaveLoop::CloseDecision decision{};
  // Runs on its own thread because the decision blocks until the held save is released, and the
  // test still has to edit and release.
  std::thread closer([&] { decision = loop->decideClose(); });
  std::this_thread::sleep_for(20ms);  // the close's save is queued behind the held one
  // Comes after the close was asked for. Deciding from the first save alone would let the window
  // go with this text unsaved.
  loop->updateArticle("art-1", {{"content", "gõ tiếp"}});
  storage.release();
  closer.join();
  EXPECT_EQ(decision, ProjectSaveLoop::CloseDecision::kDestroyWindow);
  EXPECT_FALSE(loop->hasUnsavedChanges());
  EXPECT_EQ(storage.snapshots().back().data.articles[0].content, "gõ tiếp");
}

TEST_F(ProjectSaveLoopTest, QueuedSavesRunBeforeTheLoopGoesAway) {
  storage.hold();
  loop->updateArticle("art-1", {{"content", "gõ"}});
  storage.waitUntilHeld();
  loop->updateArticle("art-1", {{"content", "gõ tiếp"}});
  // The reset below blocks until the queued saves are done, so the release has to come from
  // another thread; on this one it would never be reached.
  std::thread releaser([&] {
    std::this_thread::sleep_for(20ms);
    storage.release();
  });
  // Destroying the loop finishes the held save and then the one for the second edit, instead of
  // dropping them.
  loop.reset();
  releaser.join();
  const auto snaps = storage.snapshots();
  ASSERT_FALSE(snaps.empty());
  EXPECT_EQ(snaps.back().data.articles[0].content, "gõ tiếp");
}

TEST_F(ProjectSaveLoopTest, EditsFromManyThreadsAllLandAndTheLastStateIsSaved) {
  std::vector<std::thread> editors;
  for (int t = 0; t < 4; ++t) {
    editors.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Odd threads edit art-1 and even ones art-2, so two threads compete for each article.
        // Which text ends up last is not fixed, so it is not compared with a literal.
        loop->updateArticle(t % 2 ? "art-1" : "art-2", {{"content", std::to_string(t) + ":" + std::to_string(i)}});
        // Reading and raising the index has to happen as one step inside the loop. If two threads
        // could start from the same value, increments would be lost and the total would fall
        // short.
        loop->setSettings([](project::AppSettings s) {
          ++s.activeKeyIndex;
          return s;
        });
      }
    });
  }
  for (auto& e : editors) e.join();
  settle();
  // Four threads with 50 increments each, from a start of 0, make 200.
  EXPECT_EQ(loop->settings().activeKeyIndex, 200);
  // Compares the whole data, so the last save must have taken the final articles and settings
  // together.
  EXPECT_EQ(storage.snapshots().back().data, loop->data());
  EXPECT_EQ(loop->status(), (SaveStatus{"saved", ""}));
}

}  // namespace
}  // namespace vellora::storage
