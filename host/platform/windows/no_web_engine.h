#pragma once

#include <string_view>

namespace qs::platform {

// The window's exit status when the system lacks the WebView2 Runtime: the resident
// reads it, does not start the window again on its own and keeps running in the tray.
inline constexpr int kNoWebEngineExit = 3;

// Says in a plain message box, in the UI's language (`ui_lang`, else the system's), that
// the window needs the WebView2 Runtime; returns when the user closed it.
void tell_no_web_engine(std::string_view ui_lang);

}  // namespace qs::platform
