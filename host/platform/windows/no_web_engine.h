#pragma once

#include <string_view>

namespace qs::platform {

// The window's exit status when the system lacks the WebView2 Runtime: the resident
// reads it, does not start the window again on its own and keeps running in the tray.
inline constexpr int kNoWebEngineExit = 3;

// Says in the log, and in a plain message box when the user asked for the window
// (`shown`), in the UI's language (`ui_lang`, else the system's), that the window needs
// the WebView2 Runtime; returns when the user closed the box. A window started hidden, to
// answer the command line, must not put a box in front of the user.
void tell_no_web_engine(std::string_view ui_lang, bool shown);

}  // namespace qs::platform
