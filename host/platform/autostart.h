#pragma once

#include <expected>
#include <string>

namespace qs::platform {

// The login autostart entry, starting the running executable with --hidden: the
// HKCU Run value "Quillspark" on Windows, $XDG_CONFIG_HOME/autostart/quillspark.desktop
// on Linux. Present means enabled. Event loop only.

// Writes the entry for the running executable (replacing any earlier one), or removes
// it; removing a missing entry succeeds. Errors are the system's text.
std::expected<void, std::string> set_autostart(bool enabled);

// True when the entry exists and can be read.
bool get_autostart();

}  // namespace qs::platform
