// The snapshot database: numbered, durable versions of the whole project (articles and
// settings with their secrets blanked).
//
// Every failure is a UserError whose message is the sentence to show, and leaves the stored
// snapshots exactly as they were. Revisions grow by one per save across every process that
// shares the database; a save whose expected revision is no longer the highest fails with
// kRevisionConflictMessage. Implementations are thread-safe (calls are serialised).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "storage/project_data.h"
#include "text/json.h"

namespace vellora::storage {

inline constexpr const char* kOtherWindowMessage = "Hãy đóng cửa sổ Vellora khác rồi thử lại.";
inline constexpr const char* kNewerVersionMessage =
    "Dữ liệu thuộc phiên bản Vellora mới hơn. Hãy cập nhật ứng dụng để mở dữ liệu.";
inline constexpr const char* kLegacyFormatMessage = "Dữ liệu cũ không đúng định dạng. Chưa xóa dữ liệu gốc.";
inline constexpr const char* kRevisionConflictMessage =
    "Dữ liệu đã thay đổi trong cửa sổ khác. Hãy tải bản sao lưu hiện tại trước khi mở lại ứng dụng.";
inline constexpr const char* kDiskFullMessage = "Không đủ dung lượng để lưu bài viết.";
// The database engine failed while writing (I/O, permissions, a damaged file).
inline constexpr const char* kStorageEngineMessage =
    "Bộ nhớ lưu trữ chưa ghi được thay đổi. Hãy kiểm tra dung lượng và quyền truy cập.";
// Something other than the engine failed inside the save transaction.
inline constexpr const char* kWriteFailedMessage = "Không thể ghi dữ liệu.";
// The save transaction could not be committed.
inline constexpr const char* kSaveAbortedMessage =
    "Không thể lưu dữ liệu. Hãy tải bản sao lưu trước khi đóng ứng dụng.";
inline constexpr const char* kScrubFailedMessage =
    "Chưa thể dọn thông tin bí mật trong lịch sử lưu. Dữ liệu chưa bị xóa.";

// The layout of earlier versions, as texts the page read from its local storage (absent keys
// are nullopt). Only read at first start; never changed here.
struct LegacyStorage {
  std::optional<std::string> articles;  // "vellora_articles"
  std::optional<std::string> settings;  // "vellora_settings"
};

// Called once at first start with the data about to become revision 1, secrets still in
// (start-up hands them to the vault here). Throwing stops the load; nothing is written.
using BeforeFirstSave = std::function<void(const ProjectData&)>;

struct LoadedProject {
  ProjectData data;           // secrets as stored (blanked), except at first start
  std::int64_t revision = 0;  // the newest stored revision: the next save expects it
  bool recovered = false;     // the newest snapshot was unusable and an older one was taken
};

enum class SaveKind { Change, Checkpoint };

// Since the caller's last successful save, the library kept its ids in their order and only the
// articles named here may differ; nullopt when the caller does not know (the list was replaced,
// or nothing is known: every article is compared with what is stored).
using ChangedArticles = std::optional<std::unordered_set<std::string>>;

// A usable snapshot without its data: what the save history lists and what a save returns.
struct SnapshotInfo {
  std::int64_t revision = 0;
  double savedAt = 0;
  bool checkpoint = false;
  std::size_t articleCount = 0;
};

// One article that differs between a snapshot and the usable snapshot just older than it.
struct ArticleChange {
  project::Article article;                // as in the snapshot; a removed one as it was
  std::optional<project::Article> before;  // as in the older snapshot; nullopt when added
  bool removed = false;
};

// A usable snapshot with what changed in it: the save history's row.
struct HistoryEntry {
  SnapshotInfo info;
  // The first changed articles, in library order with removed ones last, at most the number
  // asked for; nullopt for the oldest usable snapshot, which has nothing to compare with.
  std::optional<std::vector<ArticleChange>> changes;
  std::size_t changedCount = 0;  // how many changed in all
};

// One stored snapshot as it is, usable or not, for the recovery dump. Never holds settings.
struct RawSnapshot {
  std::int64_t revision = 0;
  Json savedAt;   // null when unreadable
  Json articles;  // the stored article records; an unreadable one as null
};

class ProjectStore {
 public:
  virtual ~ProjectStore() = default;

  // The newest usable snapshot (newer schema: kNewerVersionMessage; none usable:
  // kUnreadableDataMessage). With no snapshot at all, builds the first one from `legacy`
  // over `defaults`, calls `beforeFirstSave`, and saves it as revision 1.
  virtual LoadedProject load(const ProjectData& defaults, const LegacyStorage& legacy,
                             const BeforeFirstSave& beforeFirstSave) = 0;

  // Validates, then in one durable transaction checks the revision, stores the new snapshot
  // (revision expectedRevision + 1, secrets blanked) and applies retention. Returns once the
  // snapshot is on disk. `changed` lets an implementation skip looking at the other articles
  // when its own last save was the caller's last successful one; the snapshot stored is the
  // same either way.
  virtual SnapshotInfo save(const ProjectData& data, std::int64_t expectedRevision, SaveKind kind = SaveKind::Change,
                            const ChangedArticles& changed = std::nullopt) = 0;

  // Usable snapshots, highest revision first.
  virtual std::vector<SnapshotInfo> history() = 0;
  // The same, each with up to `namedChanges` of the articles that changed in it.
  virtual std::vector<HistoryEntry> historyWithChanges(std::size_t namedChanges) = 0;
  // One usable snapshot in full (a version restore); kUnreadableDataMessage when it is gone or
  // unusable.
  virtual ProjectSnapshot snapshot(std::int64_t revision) = 0;
  // Every stored snapshot, usable or not, ascending revision.
  virtual std::vector<RawSnapshot> recoveryData() = 0;
  // Blanks the settings' secrets in every stored snapshot (kScrubFailedMessage on failure).
  virtual void scrubSecrets() = 0;
};

}  // namespace vellora::storage
