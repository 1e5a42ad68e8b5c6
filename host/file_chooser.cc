/*
 * Replaces WebKit's file chooser with a native GTK one that starts in a given folder. The signal
 * handler sets up the dialog from the page's request and returns at once; the user's choice
 * arrives later in onResponse, which answers the request and drops both objects.
 */
#include "file_chooser.h"

#include <gtk/gtk.h>

#include <vector>

namespace vellora::host {
namespace {

void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* request = static_cast<WebKitFileChooserRequest*>(data);
  // Closing the dialog counts as a cancel too, so the request is answered whichever way the dialog
  // ends.
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    // Borrows the strings in `names`, so the list is freed only after WebKit has been given the
    // array, which must end in a null.
    std::vector<const gchar*> files;
    for (GSList* item = names; item; item = item->next) files.push_back(static_cast<const gchar*>(item->data));
    files.push_back(nullptr);
    webkit_file_chooser_request_select_files(request, files.data());
    g_slist_free_full(names, g_free);
  } else {
    webkit_file_chooser_request_cancel(request);
  }
  g_object_unref(request);
  g_object_unref(dialog);
}

gboolean onRunFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer folder) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // A native dialog is no widget and no window owns it: this reference keeps it alive until
  // onResponse releases it.
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(nullptr, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr,
                                                             GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, webkit_file_chooser_request_get_select_multiple(request));
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
    gtk_file_chooser_add_filter(chooser, filter);
  }
  gtk_file_chooser_set_current_folder(chooser, static_cast<const std::filesystem::path*>(folder)->c_str());
  // The request must outlast this handler, hence the extra reference that onResponse gives back.
  g_signal_connect(dialog, "response", G_CALLBACK(onResponse), g_object_ref(request));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return TRUE;  // answered here, not by WebKit's own chooser
}

}  // namespace

void openFileChoosersIn(WebKitWebView* view, const std::filesystem::path& downloads) {
  // Only the address is stored, not a copy. The cast drops const to fit gpointer; the handler
  // restores it and only reads the path.
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(onRunFileChooser),
                   const_cast<std::filesystem::path*>(&downloads));
}

}  // namespace vellora::host
