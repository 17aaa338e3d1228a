#pragma once

#include <string_view>

namespace qs::system {

// "fr" when the environment asks for French messages (LANGUAGE, LC_ALL, LC_MESSAGES,
// then LANG), else "en": the language the page itself starts in before the user chooses.
std::string_view system_language();

}  // namespace qs::system
