#pragma once

#include <windows.h>

#include "ipc/event_sink.h"
#include "webview2_uuids.h"

namespace qs::platform {

// Saves the UI's own blob: downloads (its exports) where the user says in the system's
// save dialog, without the browser's download bar, and refuses every other download.
// Each ends with kDownloadDoneEvent, as on Linux. Lives as long as the view.
void watch_downloads(ICoreWebView2* view, HWND owner, ipc::EventSink& events);

}  // namespace qs::platform
