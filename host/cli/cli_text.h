#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qs::cli {

// The command line speaks the user's language as the environment sets it; the holder
// answers a request in the language the request names.
enum class Lang { en, fr };

Lang environment_language();
std::string_view lang_code(Lang lang);
Lang lang_from_code(std::string_view code);

// `english` or `french`, each "{}" replaced by the next of `values`.
std::string say(Lang lang, std::string_view english, std::string_view french,
                std::initializer_list<std::string_view> values = {});

}  // namespace qs::cli
