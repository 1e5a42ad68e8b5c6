// The stored unit: all articles and the settings (`ProjectData`), and one numbered version of
// it (`ProjectSnapshot`). Plain values.
#pragma once

#include <cstdint>
#include <vector>

#include "project/app_settings.h"
#include "project/article.h"
#include "text/json.h"

namespace vellora::storage {

inline constexpr const char* kUnreadableDataMessage =
    "Không thể đọc dữ liệu đã lưu. Dữ liệu gốc được giữ nguyên; hãy thử lại hoặc phục hồi từ bản "
    "sao lưu.";

struct ProjectData {
  std::vector<project::Article> articles;
  project::AppSettings settings;
  bool operator==(const ProjectData&) const = default;
};

// Throws UserError with the article-list or the settings message.
void validateProjectData(const ProjectData& data);

void to_json(Json& j, const ProjectData& data);
// Not an object: the unreadable message; otherwise the article-list and settings rules.
void from_json(const Json& j, ProjectData& data);

inline constexpr int kSnapshotSchemaVersion = 1;

struct ProjectSnapshot {
  int schemaVersion = kSnapshotSchemaVersion;
  std::int64_t revision = 0;  // ≥ 1
  double savedAt = 0;         // milliseconds since the epoch
  bool checkpoint = false;    // written by an explicit checkpoint
  ProjectData data;           // settings' secrets blanked
};

}  // namespace vellora::storage
