// The file chooser the page's <input type="file"> opens (a backup to restore): it starts in
// the Downloads folder, where the program writes its backups, instead of wherever GTK last
// was. The page's accept filter and single or multiple choice are kept. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

namespace vellora::host {

// REQUIRES: `downloads` outlives `view`.
void openFileChoosersIn(WebKitWebView* view, const std::filesystem::path& downloads);

}  // namespace vellora::host
