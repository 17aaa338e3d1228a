/*
 * Picks one of two texts by the system's language and fills its holes from left to right.
 */
#include "platform/system_language.h"

namespace qs::platform {

// "{} of {}" with only "3" gives "3 of {}"; spare values are ignored, and a "{}" inside a value
// stays as text.
std::string fill_in(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  auto value = values.begin();
  for (std::size_t at = 0; at < pattern.size();) {
    const auto hole = pattern.find("{}", at);
    if (hole == std::string_view::npos || value == values.end()) {
      text.append(pattern.substr(at));
      break;
    }
    text.append(pattern.substr(at, hole - at)).append(*value++);
    at = hole + 2;
  }
  return text;
}

std::string in_system_language(std::string_view english, std::string_view french,
                               std::initializer_list<std::string_view> values) {
  return fill_in(system_language() == "fr" ? french : english, values);
}

}  // namespace qs::platform
