#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::system {

// The login autostart entry: $XDG_CONFIG_HOME/autostart/quillspark.desktop, starting
// the running executable with --hidden. Present means enabled.

// Writes the entry for the running executable (replacing any earlier one), or removes
// it; removing a missing entry succeeds. Errors are the system's text.
std::expected<void, std::string> set_autostart(bool enabled);

// True when the entry exists and can be read.
bool get_autostart();

// The entry's text for `executable`.
std::string autostart_entry(const std::filesystem::path& executable);

// `text` as a desktop entry's string value: escaped so that the key file reads it back.
std::string string_value(std::string_view text);

// `argument` as one quoted argument of a desktop entry's Exec value, escaped so that
// spaces, quotes, $, `, \, % and line breaks reach the program unchanged.
std::string exec_argument(std::string_view argument);

}  // namespace qs::system
