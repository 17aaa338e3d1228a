/*
 * Looks up Win32 error codes as system messages and returns them trimmed and narrowed.
 */
#include "platform/windows/system_text.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace qs::platform {

std::string system_text(unsigned long code) {
  wchar_t* message = nullptr;
  // The system allocates the buffer, so it is freed with LocalFree once `narrow` has made its own
  // string. Inserts stay unexpanded because no arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0 || message == nullptr) return "error " + std::to_string(code);
  std::wstring_view text(message, length);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.remove_suffix(1);
  }
  std::string result = narrow(text);
  LocalFree(message);
  return result;
}

std::string last_error_text() { return system_text(GetLastError()); }

}  // namespace qs::platform
