#pragma once

#include <string_view>

namespace qs::platform {

// The few texts the window itself draws outside the UI's page.
struct WindowTexts {
  std::string_view cut;
  std::string_view copy;
  std::string_view paste;
  std::string_view select_all;
  std::string_view stopped_title;
  std::string_view stopped_line;
  std::string_view reload;
  // Said when the system has no web engine to show the window with (Windows without the
  // WebView2 Runtime).
  std::string_view no_web_engine;
};

// In the UI's language once it has told it ("fr" picks French, anything else English);
// before that, in the system's (`system_language`, e.g. "fr_FR.UTF-8"), as the page
// itself starts.
const WindowTexts& window_texts(std::string_view ui_lang, std::string_view system_language);

}  // namespace qs::platform
