// The program's configuration, fixed at build time: nothing here is read from the command
// line, the environment or a file.
#pragma once

namespace vellora::host {

inline constexpr const char* kAppIdentifier = "com.vellora.desktop";  // names the per-user data folder
inline constexpr const char* kProductName = "vellora";
// The version comes from the build alone: vellora/version.h.

inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kMainWindowTitle = "Vellora - AI SEO & Multi-Channel Script Writer";
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 800;
inline constexpr int kWindowMinWidth = 960;
inline constexpr int kWindowMinHeight = 640;

// The page's own origin: PAGE_SCHEME://PAGE_HOST. Commands are accepted only from it.
inline constexpr const char* kPageScheme = "vellora";
inline constexpr const char* kPageHost = "localhost";
inline constexpr const char* kStartPage = "vellora://localhost/index.html";

// The name of the page's command channel (window.webkit.messageHandlers.NAME).
inline constexpr const char* kCommandChannel = "vellora";
// A failure that carries details reaches the page as this marker followed by the JSON text
// {"message", "details"} (an Error's message is all a reply can hold); ui/bridge unwraps it.
inline constexpr const char* kErrorWithDetailsMarker = "\x01vellora-error:";

}  // namespace vellora::host
