/*
 * Turns a configuration, a language and the cached link status into what the tray displays,
 * keeping no state between calls. Menu and key both take their rows from by_slot, so they agree on
 * content and order. refresh_tray compares the key with the stored one and builds the menu only
 * when they differ, while the hover text, which alone depends on the status, is built on each
 * refresh with an icon.
 */
#include "tray/tray_menu.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace qs::tray {
namespace {

using nlohmann::json;

struct Texts {
  const char* header;
  const char* profile;
  const char* auto_switch;
  const char* show;
  const char* quit;
  const char* battery;
  const char* charging;
};

// The values go by position, in the member order of Texts; a member added in the middle must be
// added at the same place in both languages.
constexpr Texts kEnglish{"Profiles", "Profile", "Automatic profile switch", "Show Quillspark", "Quit",
                         "battery", "charging"};
constexpr Texts kFrench{"Profils", "Profil", "Changement auto de profil", "Afficher Quillspark", "Quitter",
                        "batterie", "en charge"};

const Texts& texts(std::string_view lang) { return lang == "fr" ? kFrench : kEnglish; }

// A profile's name as the tray shows it.
std::string shown_name(const ProfileConfig& profile) { return profile.name.value_or("?"); }

// The listed profiles in slot order.
std::vector<ProfileConfig> by_slot(const HostConfig& config, std::string_view lang) {
  std::vector<ProfileConfig> sorted = listed_profiles(config, lang);
  // The sort works on a copy, so the configuration keeps its own order; profiles sharing a slot
  // stay in the order they were listed.
  std::ranges::stable_sort(sorted, {}, &ProfileConfig::slot);
  return sorted;
}

// Texts of the key are quoted so that no name can pass for a separator.
std::string quoted(const std::string& text) {
  // Invalid UTF-8 is replaced here; the default handler would throw on it.
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::vector<ProfileConfig> listed_profiles(const HostConfig& config, std::string_view lang) {
  if (!config.profiles.empty()) return config.profiles;
  // As the UI layer names a first configuration's profiles: "Profile 1"… in its language.
  std::vector<ProfileConfig> first;
  // In French, slot 3 gives the id "slot-3" and the name "Profil 3".
  for (std::uint8_t slot = 1; slot <= kProfileSlots; ++slot) {
    first.push_back({"slot-" + std::to_string(slot), std::string(texts(lang).profile) + " " + std::to_string(slot),
                     slot, {}});
  }
  return first;
}

TrayMenu build_tray_menu(const HostConfig& config, std::string_view lang) {
  const Texts& t = texts(lang);
  const ProfileConfig* active = config.profile(config.active_profile_id);
  TrayMenu menu;
  menu.push_back({"hdr", ItemKind::plain, t.header, false, false});
  for (const ProfileConfig& profile : by_slot(config, lang)) {
    // The check mark compares values, not addresses: by_slot returns copies, while `active` points
    // to the original. With no active profile found, no row is checked.
    menu.push_back({"profile:" + profile.id, ItemKind::check,
                    std::to_string(profile.slot) + " · " + shown_name(profile), true,
                    active != nullptr && profile == *active});
  }
  menu.push_back({"", ItemKind::separator, "", true, false});
  menu.push_back({"auto", ItemKind::check, t.auto_switch, true, config.auto_switch});
  menu.push_back({"", ItemKind::separator, "", true, false});
  menu.push_back({"show", ItemKind::plain, t.show, true, false});
  menu.push_back({"quit", ItemKind::plain, t.quit, true, false});
  return menu;
}

std::string hover_text(const HostConfig& config, std::string_view lang, const StatusCache& status) {
  const Texts& t = texts(lang);
  std::string text = "Quillspark";
  const ProfileConfig* active = config.profile(config.active_profile_id);
  // A missing name shows as "?", but an empty one is left out, so that no separator stands without
  // text.
  if (active != nullptr && !shown_name(*active).empty()) text += " · " + shown_name(*active);
  // With the name "Work", a battery of 80 and a wired link, the English text is "Quillspark · Work
  // · battery 80 % (charging)".
  if (status.link != StatusLink::none) {
    // A byte over 100 is shown as 100 %, not changed on its way.
    text += std::string(" · ") + t.battery + " " + std::to_string(std::min(int{status.battery}, 100)) + " %";
    if (status.link == StatusLink::wired) text += std::string(" (") + t.charging + ")";
  }
  return text;
}

// Anything new that build_tray_menu shows has to enter the key too, or the refresh keeps the old
// menu. For an active profile "a" named "Work" in slot 1, French and no automatic switch, the key
// is "a"|"fr"|off|"a"|"Work"|1, quotes included.
std::string menu_key(const HostConfig& config, std::string_view lang) {
  std::string key = quoted(config.active_profile_id) + "|" + quoted(std::string(lang)) + "|" +
                    (config.auto_switch ? "on" : "off");
  for (const ProfileConfig& profile : by_slot(config, lang)) {
    key += "|" + quoted(profile.id) + "|" + quoted(shown_name(profile)) + "|" + std::to_string(profile.slot);
  }
  return key;
}

}  // namespace qs::tray
