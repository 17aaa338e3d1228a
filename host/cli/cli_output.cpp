/*
 * Turns the answers of the running instance into text for the terminal, in English or French. A
 * status becomes a table of aligned rows, each built by its own helper, and other commands get one
 * sentence or nothing. The helpers read JSON leniently: a missing member or one of the wrong type
 * gives a neutral value, so an incomplete answer still prints.
 */
#include "cli/cli_output.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace qs::cli {
namespace {

using nlohmann::json;

// Empty when the member is missing or is not text; find also gives end() on a value that is not an
// object.
std::string text_of(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A question mark stands for a missing number, so that it is not taken for 0.
std::string number_of(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? std::to_string(it->get<long long>()) : "?";
}

// Only a real true counts; 1 or "true" give false.
bool flag_of(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Characters, not bytes, so that French labels line up too.
std::size_t shown_width(const std::string& text) {
  // Skips UTF-8 continuation bytes, whose top bits are 10: "activé" has 7 bytes but counts 6.
  return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string on_off(bool on, Lang lang) { return on ? say(lang, "on", "activé") : say(lang, "off", "désactivé"); }

// For example {"slot": 2, "name": "Work"} gives "2 · Work"; without a profile object, a dash.
std::string profile_line(const json& profile) {
  if (!profile.is_object()) return "–";
  return number_of(profile, "slot") + " · " + text_of(profile, "name");
}

std::string device_line(const json& device, Lang lang) {
  if (!device.is_object() || !flag_of(device, "connected")) return say(lang, "not connected", "non connectée");
  // Any other connection, or none given, is shown as the dongle.
  const bool wired = text_of(device, "via") == "wired";
  std::string line = text_of(device, "name") + " · " + (wired ? say(lang, "cable", "câble") : say(lang, "dongle", "dongle"));
  if (device.contains("battery") && device["battery"].is_number_integer()) {
    line += say(lang, " · battery {} %", " · batterie {} %", {number_of(device, "battery")});
    // Charging is inferred from the cable, and is mentioned only when a battery level is known.
    if (wired) line += say(lang, " (charging)", " (en charge)");
  }
  return line;
}

std::string sync_line(const json& sync, Lang lang) {
  const std::string phase = sync.is_object() ? text_of(sync, "phase") : "";
  // Without a sync object the count is 0; with one that lacks the count it is "?".
  const std::string queue = sync.is_object() ? number_of(sync, "queue") : "0";
  if (phase == "idle") return say(lang, "mouse up to date", "souris à jour");
  if (phase == "pending") return say(lang, "changes pending", "modifications en attente");
  if (phase == "reading") return say(lang, "reading the mouse", "lecture de la souris");
  if (phase == "writing") return say(lang, "writing ({} left)", "écriture ({} restantes)", {queue});
  if (phase == "readonly") return say(lang, "{} change(s) not written", "{} modification(s) non écrite(s)", {queue});
  if (phase == "blocked") return say(lang, "read the mouse first", "lisez d'abord la souris");
  if (phase == "error") return say(lang, "mouse error", "erreur de la souris");
  if (phase == "windowless") {
    return say(lang, "no window to keep the mouse in step", "aucune fenêtre pour tenir la souris à jour");
  }
  // Also the answer for a missing or unknown phase, so a new phase needs its own line above.
  return say(lang, "mouse not found", "souris introuvable");
}

std::string describe_status(const json& status, Lang lang) {
  // The reference keeps the temporary returned by value() alive until the end of the function.
  const json& automatic = status.value("autoSwitch", json::object());
  std::string automatic_line = on_off(flag_of(automatic, "enabled"), lang);
  if (const std::string program = text_of(automatic, "program"); !program.empty()) {
    automatic_line += say(lang, " · profile held by {}", " · profil tenu par {}", {program});
  }
  const std::pair<std::string, std::string> rows[] = {
      {say(lang, "Mouse", "Souris"), device_line(status.value("device", json()), lang)},
      {say(lang, "Active profile", "Profil actif"), profile_line(status.value("profile", json()))},
      {say(lang, "Automatic switch", "Changement auto"), automatic_line},
      {say(lang, "Writing to the mouse", "Écriture dans la souris"), on_off(flag_of(status, "deviceWrites"), lang)},
      {say(lang, "Sync", "Synchronisation"), sync_line(status.value("sync", json()), lang)},
  };
  const std::string colon = lang == Lang::fr ? " :" : ":";
  // A first pass finds the widest label with its colon, so that the values can start in one
  // column.
  std::size_t width = 0;
  for (const auto& [label, value] : rows) width = std::max(width, shown_width(label) + colon.size());
  std::string text;
  for (const auto& [label, value] : rows) {
    const std::size_t shown = shown_width(label) + colon.size();
    // In English the widest label, "Writing to the mouse", makes the width 21. "Mouse:" takes 6,
    // so 21 - 6 + 1 = 16 spaces follow it, and the widest label still gets one.
    text += label + colon + std::string(width - shown + 1, ' ') + value + "\n";
  }
  return text;
}

}  // namespace

// Export, import and auto repeat what was requested; only status and profile read the result.
std::string describe_result(const json& request, const json& result, Lang lang) {
  const std::string command = text_of(request, "cmd");
  if (command == "status" && result.is_object()) return describe_status(result, lang);
  if (command == "profile") {
    return say(lang, "Profile {} is active\n", "Le profil {} est actif\n", {profile_line(result)});
  }
  if (command == "auto") {
    return say(lang, "Automatic profile switch {}\n", "Changement auto de profil {}\n",
               {on_off(flag_of(request, "enabled"), lang)});
  }
  if (command == "export") {
    return say(lang, "Configuration exported to {}\n", "Configuration exportée dans {}\n", {text_of(request, "path")});
  }
  if (command == "import") {
    return say(lang, "Configuration imported from {}\n", "Configuration importée depuis {}\n", {text_of(request, "path")});
  }
  // Commands without a text of their own, such as "show", print nothing, as does a status that is
  // not an object.
  return "";
}

}  // namespace qs::cli
