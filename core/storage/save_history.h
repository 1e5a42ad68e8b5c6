// The save history as the history dialog lists it: each stored version, newest first, with
// the articles that changed in it and their word counts (the SEO audit's count of the stored
// Markdown), so that a writer can find the version from before a change.
#pragma once

#include <cstddef>

#include "storage/project_store.h"
#include "text/json.h"

namespace vellora::storage {

// How many changed articles a row names; the rest are only counted.
inline constexpr std::size_t kNamedChangesPerVersion = 3;

// [{revision, savedAt, articleCount, checkpoint, changedCount, changes}], where changes is
// null for the oldest version and otherwise [{id, title, words, previousWords, removed}]
// (previousWords null for an added article). Throws what the store's history throws.
Json saveHistoryRows(ProjectStore& store);

}  // namespace vellora::storage
