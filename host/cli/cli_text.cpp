/*
 * Picks between English and French for the command line; just the exact code "fr" gives French,
 * and any other code, an empty one included, falls back to English.
 */
#include "cli/cli_text.h"

#include "platform/system_language.h"

namespace qs::cli {

Lang environment_language() { return lang_from_code(platform::system_language()); }

std::string_view lang_code(Lang lang) { return lang == Lang::fr ? "fr" : "en"; }

Lang lang_from_code(std::string_view code) { return code == "fr" ? Lang::fr : Lang::en; }

std::string say(Lang lang, std::string_view english, std::string_view french,
                std::initializer_list<std::string_view> values) {
  return platform::fill_in(lang == Lang::fr ? french : english, values);
}

}  // namespace qs::cli
