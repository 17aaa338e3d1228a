#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qs::platform {

// "fr" when the user's system language is French, else "en": the language the page
// itself starts in before the user chooses. On Linux the environment decides
// (LANGUAGE, LC_ALL, LC_MESSAGES, then LANG); on Windows the user's UI language.
std::string_view system_language();

// `pattern` with each "{}" replaced by the next of `values`.
std::string fill_in(std::string_view pattern, std::initializer_list<std::string_view> values);

// `english` or `french` by the system's language, filled in.
std::string in_system_language(std::string_view english, std::string_view french,
                               std::initializer_list<std::string_view> values = {});

}  // namespace qs::platform
