#include "procwatch/auto_switch_rule.h"

#include "core/config_fields.h"

namespace qs::procwatch {
namespace {

using nlohmann::json;

// The low byte of the profile's slot, or 1 when it has no usable one.
std::uint8_t slot_of(const json& profile) {
  return static_cast<std::uint8_t>(non_negative_integer(config_member(profile, "slot")).value_or(1));
}

std::string id_of(const json& profile) { return config_text(profile, "id", ""); }

bool lists_program(const json& profile, const std::string& exe) {
  const json* apps = config_member(profile, "apps");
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
  const json* id = config_member(config, "autoSwitch");
  id = id != nullptr ? config_member(*id, "defaultProfileId") : nullptr;
  if (id == nullptr || !id->is_string()) return nullptr;
  for (const json& profile : profiles) {
    const json* candidate = config_member(profile, "id");
    if (candidate != nullptr && *candidate == *id) return &profile;
  }
  return nullptr;
}

}  // namespace

std::optional<Decision> decide(const json& config, std::span<const RunningProgram> programs) {
  const json* profiles = config_member(config, "profiles");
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
