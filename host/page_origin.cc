/*
 * Parses an address with GLib and accepts it when both its scheme and its host equal the program's
 * own.
 */
#include "page_origin.h"

#include <glib.h>

#include <string>

#include "app_config.h"

namespace vellora::host {

bool isOwnPageAddress(std::string_view uri) {
  const std::string text(uri);
  GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return false;
  // Both strings belong to `parsed`, so they must be compared before it is released; the host is
  // null for an address such as "about:blank".
  const char* scheme = g_uri_get_scheme(parsed);
  const char* host = g_uri_get_host(parsed);
  const bool own = scheme && host && std::string_view(scheme) == kPageScheme && std::string_view(host) == kPageHost;
  g_uri_unref(parsed);
  return own;
}

}  // namespace vellora::host
