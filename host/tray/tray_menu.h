#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/host_config.h"
#include "core/shared.h"
#include "platform/tray_icon.h"

namespace qs::tray {

using platform::ItemKind;
using platform::MenuItem;
using platform::TrayMenu;

// The profiles the tray lists: the configuration's or, while it holds none (nothing saved
// yet, as at a hidden first start), the five a first configuration gives, named in `lang`
// and under ids that name their slots, so that the mouse can be switched all the same.
std::vector<ProfileConfig> listed_profiles(const HostConfig& config, std::string_view lang);

// "fr" picks French; any other language, or none, English.
TrayMenu build_tray_menu(const HostConfig& config, std::string_view lang);

// "Quillspark", then the active profile's name, then the battery while a link is up.
std::string hover_text(const HostConfig& config, std::string_view lang, const StatusCache& status);

// Changes whenever anything the menu shows changes.
std::string menu_key(const HostConfig& config, std::string_view lang);

}  // namespace qs::tray
