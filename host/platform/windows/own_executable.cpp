#include "platform/own_executable.h"

#include <windows.h>

#include "platform/windows/system_text.h"

namespace qs::platform {

std::expected<std::filesystem::path, std::string> own_executable() {
  // The buffer grows until the whole path fits: long paths exceed MAX_PATH.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::unexpected(last_error_text());
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace qs::platform
