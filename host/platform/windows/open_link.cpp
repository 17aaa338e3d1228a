#include "platform/open_link.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "platform/windows/wide_text.h"

namespace qs::platform {

const std::string_view kLinkOpenerName = "ShellExecute";

std::expected<void, int> open_link(const std::string& uri) {
  // The shell hands the link to the default browser and returns; results up to 32 are errors.
  const auto result = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, L"open", widen(uri).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) return std::unexpected(static_cast<int>(result));
  return {};
}

}  // namespace qs::platform
