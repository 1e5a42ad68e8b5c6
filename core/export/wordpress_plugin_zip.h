// The companion WordPress plugin (packaging/wordpress-plugin/vellora-seo-meta), compiled into
// the program, as the zip WordPress's Plugins → Add New → Upload Plugin page takes: one folder,
// "vellora-seo-meta/", holding the plugin's files exactly as the repository has them.
#pragma once

#include <string>

namespace vellora::docx {

// The zip's file name without ".zip", which is also the plugin's folder and slug.
inline constexpr const char* kWordPressPluginSlug = "vellora-seo-meta";

// The zip's bytes. Throws UserError with libzip's message (never in practice: it is built in
// memory from a few kB).
std::string wordPressPluginZip();

}  // namespace vellora::docx
