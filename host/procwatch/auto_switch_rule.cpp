#include "procwatch/auto_switch_rule.h"

namespace qs::procwatch {
namespace {

using nlohmann::json;

const json* member(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

std::uint8_t slot_of(const json& profile) {
  const json* slot = member(profile, "slot");
  if (slot == nullptr) return 1;
  if (slot->is_number_unsigned()) return static_cast<std::uint8_t>(slot->get<std::uint64_t>());
  if (slot->is_number_integer() && slot->get<std::int64_t>() >= 0) {
    return static_cast<std::uint8_t>(slot->get<std::int64_t>());
  }
  return 1;
}

std::string id_of(const json& profile) {
  const json* id = member(profile, "id");
  return id != nullptr && id->is_string() ? id->get<std::string>() : std::string();
}

bool lists_program(const json& profile, const std::string& exe) {
  const json* apps = member(profile, "apps");
  if (apps == nullptr || !apps->is_array()) return false;
  for (const json& app : *apps) {
    if (app.is_string() && app.get_ref<const std::string&>() == exe) return true;
  }
  return false;
}

const json* profile_listing(const json& profiles, const std::string& exe) {
  for (const json& profile : profiles) {
    if (lists_program(profile, exe)) return &profile;
  }
  return nullptr;
}

const json* default_profile(const json& config, const json& profiles) {
  const json* id = member(config, "autoSwitch");
  id = id != nullptr ? member(*id, "defaultProfileId") : nullptr;
  if (id == nullptr || !id->is_string()) return nullptr;
  for (const json& profile : profiles) {
    const json* candidate = member(profile, "id");
    if (candidate != nullptr && *candidate == *id) return &profile;
  }
  return nullptr;
}

}  // namespace

bool auto_switch_enabled(const json& config) {
  const json* auto_switch = member(config, "autoSwitch");
  const json* enabled = auto_switch != nullptr ? member(*auto_switch, "enabled") : nullptr;
  return enabled != nullptr && enabled->is_boolean() && enabled->get<bool>();
}

std::optional<Decision> decide(const json& config, std::span<const RunningProgram> programs) {
  const json* profiles = member(config, "profiles");
  if (profiles == nullptr || !profiles->is_array()) return std::nullopt;

  const json* chosen = nullptr;
  const RunningProgram* cause = nullptr;
  for (const RunningProgram& program : programs) {
    const json* profile = profile_listing(*profiles, program.exe);
    if (profile != nullptr && (cause == nullptr || program.started_at > cause->started_at)) {
      chosen = profile;
      cause = &program;
    }
  }
  if (cause != nullptr) return Decision{id_of(*chosen), slot_of(*chosen), cause->exe};

  const json* fallback = default_profile(config, *profiles);
  if (fallback == nullptr) return std::nullopt;
  return Decision{id_of(*fallback), slot_of(*fallback), std::nullopt};
}

std::string decision_key(const Decision& decision) {
  return decision.profile_id + "|" + decision.exe.value_or("");
}

}  // namespace qs::procwatch
