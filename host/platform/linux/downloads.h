#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "ipc/event_sink.h"
#include "platform/shell.h"

namespace qs::platform::linux_shell {

// Whether `uri` is a blob: document of the UI's own origin, such as an export.
bool is_ui_blob(const char* uri);

// Saves the UI's own blob: downloads where `choose` says, and refuses every other one.
// The destination is decided asynchronously, so no dialog runs a nested main loop.
void watch_downloads(WebKitWebContext* context, ipc::EventSink& events, SaveChooser choose);

// The system's save dialog (a portal where there is one), modal over `parent`, asking
// before it replaces a file; its title in the language `ui_lang` gives.
SaveChooser system_save_dialog(GtkWindow* parent, std::function<std::string()> ui_lang);

}  // namespace qs::platform::linux_shell
