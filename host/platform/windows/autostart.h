#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/autostart.h"

namespace qs::platform {

// The Run value behind platform/autostart.h: HKCU\Software\Microsoft\Windows\CurrentVersion\Run,
// value "Quillspark".

// The value's data for `executable`: the path between double quotes, then " --hidden".
std::wstring run_value_data(const std::filesystem::path& executable);

// The value's data as stored, or nothing when the key or the value cannot be read.
std::optional<std::wstring> read_run_value();

}  // namespace qs::platform
