#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qs {

// Paths and the UTF-8 texts of messages and requests. A plain std::string is read and
// written in the system's narrow code page on Windows, which loses non-ASCII names:
// these go through char8_t on every platform.
inline std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace qs
