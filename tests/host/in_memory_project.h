// A project session whose saves go nowhere, for command tests that need an open project.
#pragma once

#include <memory>
#include <utility>

#include "host_services.h"
#include "project_session.h"
#include "storage/project_save_loop.h"

namespace vellora::host::testing {

// Gives `services` a session and opens it on `data`; every save succeeds at once.
inline std::shared_ptr<storage::ProjectSaveLoop> openInMemoryProject(HostServices& services,
                                                                     storage::ProjectData data) {
  if (!services.project) services.project = std::make_shared<ProjectSession>("", nullptr);
  storage::ProjectSaveLoop::Writers writers;
  writers.writeGeminiSection = [](const Json&) {};
  writers.writeSnapshot = [](const storage::ProjectData&, std::uint64_t expected, bool,
                             const storage::ChangedArticles&) { return expected + 1; };
  return services.project->open(std::move(data), 0, std::move(writers));
}

}  // namespace vellora::host::testing
