/*
 * Turns the loosely typed configuration JSON into a HostConfig, replacing whatever is missing or
 * mistyped with a default rather than failing. read_host_config reads the plain members itself and
 * leaves the profile list to profiles_of, which settles the slots in two passes.
 */
#include "core/host_config.h"

#include <array>
#include <cmath>

namespace qs {
namespace {

using nlohmann::json;

const json* member(const json& value, std::string_view name) {
  if (!value.is_object()) return nullptr;
  auto it = value.find(name);
  return it == value.end() ? nullptr : &*it;
}

std::optional<std::string> text(const json& value, std::string_view name) {
  const json* found = member(value, name);
  if (found == nullptr || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

bool is_true(const json* value) { return value != nullptr && value->is_boolean() && value->get<bool>(); }

// A whole number from 1 to kProfileSlots; 3.0 counts, as the UI layer reads numbers.
std::optional<std::uint8_t> valid_slot(const json& profile) {
  const json* slot = member(profile, "slot");
  if (slot == nullptr || !slot->is_number()) return std::nullopt;
  const double value = slot->get<double>();
  // The range is checked before the cast below, which is undefined for a double that does not fit.
  // 2.5 fails because it truncates to 2.
  if (value < 1 || value > kProfileSlots || std::trunc(value) != value) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::vector<std::string> apps_of(const json& profile) {
  std::vector<std::string> apps;
  const json* listed = member(profile, "apps");
  if (listed == nullptr || !listed->is_array()) return apps;
  for (const json& app : *listed) {
    if (app.is_string()) apps.push_back(app.get<std::string>());
  }
  return apps;
}

std::vector<ProfileConfig> profiles_of(const json& stored) {
  std::vector<ProfileConfig> profiles;
  if (!stored.is_array()) return profiles;
  // Indexed by slot number, so entry 0 stays unused.
  std::array<bool, kProfileSlots + 1> taken{};
  std::vector<std::optional<std::uint8_t>> kept;
  // All valid claims are settled before any free slot is given out, or a profile without a slot
  // could take one claimed further down. Slots (none, 1, 1) are kept as (none, 1, none) and end as
  // 2, 1, 3.
  for (const json& profile : stored) {
    auto slot = valid_slot(profile);
    if (slot && taken[*slot]) slot.reset();
    if (slot) taken[*slot] = true;
    kept.push_back(slot);
  }
  std::uint8_t next_free = 1;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    auto slot = kept[i];
    if (!slot) {
      while (next_free <= kProfileSlots && taken[next_free]) ++next_free;
      // Goes on instead of stopping, since a later profile may still hold a slot of its own.
      if (next_free > kProfileSlots) continue;
      slot = next_free++;
    }
    const json& profile = stored[i];
    // An entry that is not an object also gets here, with an empty id, no name and no apps, and
    // uses up a slot.
    profiles.push_back({text(profile, "id").value_or(""), text(profile, "name"), *slot, apps_of(profile)});
  }
  return profiles;
}

}  // namespace

const ProfileConfig* HostConfig::profile(std::string_view id) const& {
  // Unreadable ids are stored as empty, so an empty id would otherwise match such a profile.
  if (id.empty()) return nullptr;
  for (const ProfileConfig& candidate : profiles) {
    if (candidate.id == id) return &candidate;
  }
  return nullptr;
}

HostConfig read_host_config(const json& config) {
  HostConfig read;
  if (const json* profiles = member(config, "profiles")) read.profiles = profiles_of(*profiles);
  read.active_profile_id = text(config, "activeProfileId").value_or("");
  if (const json* auto_switch = member(config, "autoSwitch")) {
    read.auto_switch = is_true(member(*auto_switch, "enabled"));
    read.default_profile_id = text(*auto_switch, "defaultProfileId");
  }
  read.device_writes = is_true(member(config, "deviceWrites"));
  return read;
}

}  // namespace qs
