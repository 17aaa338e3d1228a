#pragma once

#include <expected>
#include <string>
#include <vector>

#include "build_settings.h"

namespace qs::platform {

// Named after the application.
inline constexpr const char* kIconName = build::kAppIdentifier;

// Folders that may hold the hicolor theme with the application's icon, most specific
// first: beside the executable (the build tree, or the prefix it is installed in),
// then the user's and the system's data folders.
std::vector<std::string> icon_theme_roots();

// The first of `roots` whose hicolor theme holds the icon; "default icon" when none does.
std::expected<std::string, std::string> find_icon_theme(const std::vector<std::string>& roots);

}  // namespace qs::platform
