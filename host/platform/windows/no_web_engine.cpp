#include "platform/windows/no_web_engine.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/system_language.h"
#include "platform/window_texts.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {

void tell_no_web_engine(std::string_view ui_lang, bool shown) {
  const std::string_view text = window_texts(ui_lang, system_language()).no_web_engine;
  // Also in the log, where the resident and the tests read it.
  std::fprintf(stderr, "quillspark-window: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  if (!shown) return;
  MessageBoxW(nullptr, widen(text).c_str(), L"Quillspark", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

}  // namespace qs::platform
