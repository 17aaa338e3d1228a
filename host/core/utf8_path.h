#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qs {

// File names travel through the host as UTF-8 on Windows and as the system's bytes on
// Linux. Through char8_t, std::filesystem takes and gives them unchanged on both
// (a plain std::string would pass through the Windows code page).
inline std::filesystem::path utf8_path(std::string_view name) {
  return std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size());
}

inline std::string utf8_name(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace qs
