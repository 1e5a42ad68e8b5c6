// bare_editor: the typing benchmark's reference. The page in bare_page/ (vellora's editor with
// its extensions, style sheet, font and article, and nothing else) in a bare GTK 3 + WebKit 4.1
// window with vellora's view settings: the same size, no compositing, the same GL switches,
// the web process sandboxed, the same cache model, and under WebDriver the same ephemeral
// context. What vellora's typing costs beyond this program's is vellora's own.
//
//   bare_editor [--automation] --page DIR [URI]
//
// DIR is served as bare://localhost/NAME (files directly in it only). Without --automation the
// window loads URI (default bare://localhost/index.html); with it, WebDriver says what to load.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "gl_environment.h"

namespace {

constexpr int kWidth = 1280;  // vellora's window
constexpr int kHeight = 800;
constexpr char kName[] = "bare-editor";

std::filesystem::path pageDir;

std::string_view contentType(std::string_view name) {
  const auto ends = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".woff2")) return "font/woff2";
  return "application/octet-stream";
}

void answer(WebKitURISchemeRequest* request, int status, std::string_view type, std::string body) {
  auto* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  const std::string typeText(type);
  webkit_uri_scheme_response_set_content_type(response, typeText.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", typeText.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  std::string_view name = webkit_uri_scheme_request_get_path(request);
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  std::ifstream file;
  if (!name.empty() && name.find('/') == name.npos && name != "." && name != "..") {
    file.open(pageDir / std::string(name), std::ios::binary);
  }
  if (!file) return answer(request, 404, "text/plain", "Not found");
  std::string body{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  answer(request, 200, contentType(name), std::move(body));
}

void acceptAutomation(WebKitWebContext* context, WebKitWebView* view) {
  g_signal_connect(
      context, "automation-started", G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer v) {
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, kName);
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        g_signal_connect(
            session, "create-web-view",
            G_CALLBACK(+[](WebKitAutomationSession*, gpointer view) { return static_cast<WebKitWebView*>(view); }), v);
      }),
      view);
}

}  // namespace

int main(int argc, char** argv) {
  bool automation = false;
  std::string uri = "bare://localhost/index.html";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--automation") {
      automation = true;
    } else if (arg == "--page" && i + 1 < argc) {
      pageDir = argv[++i];
    } else {
      uri = argv[i];
    }
  }
  if (pageDir.empty()) {
    std::fprintf(stderr, "usage: bare_editor [--automation] --page DIR [URI]\n");
    return 2;
  }
  g_set_prgname(kName);
  vellora::host::keepGlOutOfThisProcess();
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "bare_editor: cannot open the display\n");
    return 1;
  }

  WebKitWebContext* context = automation ? webkit_web_context_new_ephemeral() : webkit_web_context_new();
  if (automation) webkit_web_context_set_automation_allowed(context, TRUE);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                            "is-controlled-by-automation", automation, nullptr));
  g_object_unref(settings);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), kName);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer w) { gtk_widget_destroy(GTK_WIDGET(w)); }),
                   window);
  if (automation) {
    acceptAutomation(context, view);
  } else {
    webkit_web_view_load_uri(view, uri.c_str());
  }
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  gtk_main();
  g_object_unref(context);
  return 0;
}
