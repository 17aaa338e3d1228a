#pragma once

#include <charconv>
#include <string_view>

namespace qs {

// Reads `text` whole as a number into `out`; false, `out` untouched, when anything else
// is in it or it does not fit.
template <typename T>
bool read_whole_number(std::string_view text, T& out) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace qs
