/*
 * Zips the plugin's files in memory, each under the slug folder, in the order the file list gives
 * them.
 */
#include "export/wordpress_plugin_zip.h"

#include "export/wordpress_plugin_files.h"
#include "export/zip_writer.h"

namespace vellora::docx {

std::string wordPressPluginZip() {
  ZipWriter zip;
  for (const PluginFile& file : wordPressPluginFiles()) {
    zip.add(std::string(kWordPressPluginSlug) + "/" + std::string(file.name), std::string(file.text));
  }
  return zip.finish();
}

}  // namespace vellora::docx
