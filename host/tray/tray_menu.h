#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared.h"

namespace qs::tray {

// One element of the configuration's `profiles`, as the tray shows it.
struct ProfileRecord {
  std::string id;    // empty when not a text
  std::string name;  // "?" when not a text
  std::uint64_t slot = 0;  // 0 when not a non-negative integer
};

// The profiles in slot order, keeping the configuration's order among equal slots.
std::vector<ProfileRecord> profile_records(const nlohmann::json& config);

enum class ItemKind { plain, check, separator };

struct MenuItem {
  std::string id;
  ItemKind kind = ItemKind::plain;
  std::string text;
  bool enabled = true;
  bool checked = false;

  bool operator==(const MenuItem&) const = default;
};

using TrayMenu = std::vector<MenuItem>;

// "fr" picks French; any other language, or none, English.
TrayMenu build_tray_menu(const nlohmann::json& config, std::string_view lang);

// "Quillspark", then the active profile's name, then the battery while a link is up.
std::string hover_text(const nlohmann::json& config, std::string_view lang, const StatusCache& status);

// Changes whenever anything the menu shows changes.
std::string menu_key(const nlohmann::json& config, std::string_view lang);

}  // namespace qs::tray
