#include "platform/linux/downloads.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/linux/ui_scheme.h"

namespace qs::platform::linux_shell {
namespace {

using nlohmann::json;

constexpr const char* kStateKey = "quillspark-download";

// How one download went, kept on the download object.
struct DownloadState {
  std::string path;  // chosen by the user
  std::string error;
  bool cancelled = false;
};

struct Watch {
  ipc::EventSink* events;
  SaveChooser choose;
};

DownloadState& state_of(WebKitDownload* download) {
  return *static_cast<DownloadState*>(g_object_get_data(G_OBJECT(download), kStateKey));
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  // Returning TRUE without a destination holds the download until one is set or it is
  // cancelled, so the dialog needs no main loop of its own.
  g_object_ref(download);
  watch->choose(suggested != nullptr ? suggested : "", [download](std::optional<std::string> path) {
    if (path) {
      state_of(download).path = *path;
      g_autofree char* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
      // The dialog has asked before replacing a file.
      webkit_download_set_allow_overwrite(download, TRUE);
      if (uri != nullptr) webkit_download_set_destination(download, uri);
      else webkit_download_cancel(download);
    } else {
      webkit_download_cancel(download);
    }
    g_object_unref(download);
  });
  return TRUE;
}

void on_failed(WebKitDownload* download, GError* error, gpointer) {
  auto& state = state_of(download);
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    state.cancelled = true;
  } else {
    state.error = error != nullptr ? error->message : "download failed";
  }
}

// "finished" follows "failed" too: the one place that tells the UI.
void on_finished(WebKitDownload* download, gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  const auto& state = state_of(download);
  json done = {{"file", nullptr}};
  if (!state.error.empty()) {
    done["error"] = state.error;
  } else if (!state.cancelled && !state.path.empty()) {
    g_autofree char* name = g_path_get_basename(state.path.c_str());
    done["file"] = name;
  }
  watch->events->emit(kDownloadDoneEvent, done);
}

void on_download(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  if (!is_ui_blob(webkit_uri_request_get_uri(webkit_download_get_request(download)))) {
    webkit_download_cancel(download);
    return;
  }
  g_object_set_data_full(G_OBJECT(download), kStateKey, new DownloadState,
                         [](gpointer state) { delete static_cast<DownloadState*>(state); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), data);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), data);
}

struct SaveDialog {
  std::function<void(std::optional<std::string>)> done;
};

void on_dialog_response(GtkNativeDialog* native, gint response, gpointer data) {
  std::unique_ptr<SaveDialog> dialog(static_cast<SaveDialog*>(data));
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    g_autofree char* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
    if (file != nullptr) path = file;
  }
  dialog->done(std::move(path));
  g_object_unref(native);
}

}  // namespace

bool is_ui_blob(const char* uri) {
  return uri != nullptr && std::string_view(uri).starts_with(std::string("blob:") + kUiOrigin);
}

void watch_downloads(WebKitWebContext* context, ipc::EventSink& events, SaveChooser choose) {
  // Lives as long as the context, that is until the process ends.
  auto* watch = new Watch{&events, std::move(choose)};
  g_signal_connect(context, "download-started", G_CALLBACK(on_download), watch);
}

SaveChooser system_save_dialog(GtkWindow* parent, std::function<std::string()> ui_lang) {
  return [parent, ui_lang = std::move(ui_lang)](const std::string& suggested,
                                                std::function<void(std::optional<std::string>)> done) {
    const bool french = ui_lang && ui_lang() == "fr";
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        french ? "Enregistrer sous" : "Save As", parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggested.c_str());
    g_signal_connect(chooser, "response", G_CALLBACK(on_dialog_response),
                     new SaveDialog{std::move(done)});
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  };
}

}  // namespace qs::platform::linux_shell
