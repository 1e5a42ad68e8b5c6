/*
 * Shows a download in the file manager, stepping back from the selected file to its folder when
 * that fails. showInDownloads vets the name, looks at what lies under it, and hands file URIs to
 * the openers it was given. systemFolderOpeners supplies the real pair, one over D-Bus and one
 * through GIO; both block the calling thread, and no state is kept between calls.
 */
#include "downloads_folder.h"

#include <gio/gio.h>

#include <memory>

#include "gl_environment.h"
#include "text/user_error.h"

namespace vellora::host {
namespace {

constexpr int kShowItemsTimeoutMs = 5000;

// Empty when GLib cannot form a URI, as for a relative path; showInDownloads then skips that
// opener.
std::string uriOf(const std::filesystem::path& path) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, nullptr), &g_free);
  return uri ? uri.get() : "";
}

// "a/b.zip" fails on its slash. A NUL is refused because c_str() would end the path there, so the
// name checked and the file looked up would differ.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool showItemOverDbus(const std::string& fileUri) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  const gchar* uris[] = {fileUri.c_str(), nullptr};
  GVariant* answer = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", "ShowItems",
      g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr, &error);
  g_object_unref(bus);
  if (!answer) {
    g_clear_error(&error);
    return false;
  }
  g_variant_unref(answer);
  return true;
}

bool openFolderWithDefaultApp(const std::string& folderUri) {
  GError* error = nullptr;
  // The default application must not inherit the GL switches set for this process.
  GAppLaunchContext* context = launchContextWithoutGlSwitches();
  const bool launched = g_app_info_launch_default_for_uri(folderUri.c_str(), context, &error);
  g_object_unref(context);
  g_clear_error(&error);
  return launched;
}

}  // namespace

FolderOpeners systemFolderOpeners() { return {showItemOverDbus, openFolderWithDefaultApp}; }

Shown showInDownloads(const std::filesystem::path& downloads, std::string_view fileName, const FolderOpeners& openers) {
  if (!isPlainName(fileName)) throw UserError(kDownloadsNotOpenedMessage);
  const std::filesystem::path file = downloads / std::string(fileName);
  std::error_code ec;
  // Does not follow links, so a link is seen as a link and refused below, wherever it points.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (status.type() == std::filesystem::file_type::regular) {
    const std::string uri = uriOf(file);
    if (!uri.empty() && openers.showItem(uri)) return Shown::kFile;
  } else if (!ec && status.type() != std::filesystem::file_type::not_found) {
    throw UserError(kDownloadsNotOpenedMessage);  // a link, a folder, a device: not ours to show
  }
  // Reached when the file is gone, its status cannot be read, or the file manager did not show it.
  const std::string folder = uriOf(downloads);
  if (!folder.empty() && openers.openFolder(folder)) return Shown::kFolder;
  throw UserError(kDownloadsNotOpenedMessage);
}

}  // namespace vellora::host
