#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/autostart.h"

namespace qs::platform {

// The desktop entry behind platform/autostart.h.

// The entry's text for `executable`.
std::string autostart_entry(const std::filesystem::path& executable);

// `text` as a desktop entry's string value: escaped so that the key file reads it back.
std::string string_value(std::string_view text);

// `argument` as one quoted argument of a desktop entry's Exec value, escaped so that
// spaces, quotes, $, `, \, % and line breaks reach the program unchanged.
std::string exec_argument(std::string_view argument);

}  // namespace qs::platform
