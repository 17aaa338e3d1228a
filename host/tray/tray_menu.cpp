#include "tray/tray_menu.h"

#include <algorithm>

#include "core/config_fields.h"

namespace qs::tray {
namespace {

using nlohmann::json;

struct Texts {
  const char* header;
  const char* auto_switch;
  const char* show;
  const char* quit;
  const char* battery;
  const char* charging;
};

constexpr Texts kEnglish{"Profiles", "Automatic profile switch", "Show Quillspark", "Quit",
                         "battery", "charging"};
constexpr Texts kFrench{"Profils", "Changement auto de profil", "Afficher Quillspark", "Quitter",
                        "batterie", "en charge"};

const Texts& texts(std::string_view lang) { return lang == "fr" ? kFrench : kEnglish; }

std::string active_profile_id(const json& config) { return config_text(config, "activeProfileId", ""); }

// Texts of the key are quoted so that no name can pass for a separator.
std::string quoted(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::vector<ProfileRecord> profile_records(const json& config) {
  std::vector<ProfileRecord> records;
  const json* profiles = config_member(config, "profiles");
  if (profiles == nullptr || !profiles->is_array()) return records;
  for (const json& profile : *profiles) {
    records.push_back({config_text(profile, "id", ""), config_text(profile, "name", "?"),
                       non_negative_integer(config_member(profile, "slot")).value_or(0)});
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const ProfileRecord& a, const ProfileRecord& b) { return a.slot < b.slot; });
  return records;
}

TrayMenu build_tray_menu(const json& config, std::string_view lang) {
  const Texts& t = texts(lang);
  const std::string active = active_profile_id(config);
  TrayMenu menu;
  menu.push_back({"hdr", ItemKind::plain, t.header, false, false});
  for (const ProfileRecord& record : profile_records(config)) {
    menu.push_back({"profile:" + record.id, ItemKind::check,
                    std::to_string(record.slot) + " · " + record.name, true, record.id == active});
  }
  menu.push_back({"", ItemKind::separator, "", true, false});
  menu.push_back({"auto", ItemKind::check, t.auto_switch, true, auto_switch_enabled(config)});
  menu.push_back({"", ItemKind::separator, "", true, false});
  menu.push_back({"show", ItemKind::plain, t.show, true, false});
  menu.push_back({"quit", ItemKind::plain, t.quit, true, false});
  return menu;
}

std::string hover_text(const json& config, std::string_view lang, const StatusCache& status) {
  const Texts& t = texts(lang);
  std::string text = "Quillspark";
  const std::string active = active_profile_id(config);
  const auto records = profile_records(config);
  auto shown = std::find_if(records.begin(), records.end(),
                            [&](const ProfileRecord& r) { return r.id == active; });
  if (shown != records.end() && !shown->name.empty()) text += " · " + shown->name;
  if (status.link != StatusLink::none) {
    // A byte over 100 is shown as 100 %, not changed on its way.
    text += std::string(" · ") + t.battery + " " + std::to_string(std::min(int{status.battery}, 100)) + " %";
    if (status.link == StatusLink::wired) text += std::string(" (") + t.charging + ")";
  }
  return text;
}

std::string menu_key(const json& config, std::string_view lang) {
  std::string key = quoted(active_profile_id(config)) + "|" + quoted(std::string(lang)) + "|" +
                    (auto_switch_enabled(config) ? "on" : "off");
  for (const ProfileRecord& record : profile_records(config)) {
    key += "|" + quoted(record.id) + "|" + quoted(record.name) + "|" + std::to_string(record.slot);
  }
  return key;
}

}  // namespace qs::tray
