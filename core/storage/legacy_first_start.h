// The project of a first start (no snapshot stored yet): the layout of earlier versions, as
// the page read it from its local storage, over the defaults (internal to the SQLite store).
#pragma once

#include "storage/project_data.h"
#include "storage/project_store.h"

namespace vellora::storage {

// The legacy articles replace the default ones; the legacy settings are laid over the default
// settings member by member, a lone `geminiApiKey` becomes the pool, and the old default
// model is replaced by today's. Text that is no JSON: kLegacyFormatMessage; settings that are
// no object: kUnreadableDataMessage; invalid data: validateProjectData's sentence.
ProjectData firstStartData(const ProjectData& defaults, const LegacyStorage& legacy);

}  // namespace vellora::storage
