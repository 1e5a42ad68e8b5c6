// "Mở thư mục" / "Open folder" after a file went to Downloads: the file manager shows the file
// selected (the freedesktop FileManager1 D-Bus interface, ShowItems) when one answers, else the
// folder opens in the default application for folders (GIO). Nothing but the Downloads folder
// or a plain file in it is ever handed on.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vellora::host {

inline constexpr const char* kDownloadsNotOpenedMessage = "Không mở được thư mục Downloads.";

// The two ways to show it; each says whether it worked. Blocking.
struct FolderOpeners {
  std::function<bool(const std::string& fileUri)> showItem;
  std::function<bool(const std::string& folderUri)> openFolder;
};

// ShowItems on the session bus (5 s at most), and the folders' default application.
FolderOpeners systemFolderOpeners();

enum class Shown { kFile, kFolder };

// Shows `fileName`, a file in `downloads`, selected; the folder when the file manager does not
// answer or the file is gone. Throws UserError(kDownloadsNotOpenedMessage) when neither works,
// or when `fileName` is not one plain name (no folder part, not "." or "..") of a file that is
// not a link. Blocking: call it off the window's thread.
Shown showInDownloads(const std::filesystem::path& downloads, std::string_view fileName, const FolderOpeners& openers);

}  // namespace vellora::host
