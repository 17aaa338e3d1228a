#pragma once

#include "platform/shell.h"
#include "platform/windows/webview2_loader.h"

namespace qs::platform {

// Runs the window in WebView2 until it exits and returns the exit code (as run_shell on
// Linux): the UI documents are served from the program's resources on one fixed
// origin, nothing else loads or opens, the page reaches the commands through
// postMessage. `loader` has found a WebView2 Runtime.
int run_webview_shell(const WebView2Loader& loader, ShellOptions options);

}  // namespace qs::platform
