#include "cli/cli_text.h"

#include "system/system_language.h"

namespace qs::cli {

Lang environment_language() { return lang_from_code(system::system_language()); }

std::string_view lang_code(Lang lang) { return lang == Lang::fr ? "fr" : "en"; }

Lang lang_from_code(std::string_view code) { return code == "fr" ? Lang::fr : Lang::en; }

std::string say(Lang lang, std::string_view english, std::string_view french,
                std::initializer_list<std::string_view> values) {
  const std::string_view pattern = lang == Lang::fr ? french : english;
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

}  // namespace qs::cli
