#pragma once

#include <webkit2/webkit2.h>

namespace qs::platform::linux_shell {

inline constexpr const char* kUiScheme = "quillspark";
inline constexpr const char* kUiOrigin = "quillspark://app/";
inline constexpr const char* kUiIndex = "quillspark://app/index.html";

// Serves the embedded UI documents under quillspark://app/, registered as secure so
// the page is a secure context with local storage.
void register_ui_scheme(WebKitWebContext* context);

// The bridge glue script, injected before the UI's own script.
GBytes* bridge_glue();
// The relay between the glue and the host, injected into the main frame's own world.
GBytes* bridge_relay();

}  // namespace qs::platform::linux_shell
