/*
 * Converts the stored unit to and from JSON and checks it with the articles first, so their
 * message is the one thrown when the settings are invalid too.
 */
#include "storage/project_data.h"

#include "text/user_error.h"

namespace vellora::storage {

void validateProjectData(const ProjectData& data) {
  project::validateArticles(data.articles);
  project::validateSettings(data.settings);
}

void to_json(Json& j, const ProjectData& data) {
  j = Json::object();
  j["articles"] = project::articleListToJson(data.articles);
  j["settings"] = data.settings;
}

void from_json(const Json& j, ProjectData& data) {
  if (!j.is_object()) throw UserError(kUnreadableDataMessage);
  // Built aside, so a throw from either half leaves `data` as it was.
  ProjectData out;
  out.articles = project::articleListFromJson(j.contains("articles") ? j["articles"] : Json());
  out.settings = (j.contains("settings") ? j["settings"] : Json()).get<project::AppSettings>();
  data = std::move(out);
}

}  // namespace vellora::storage
