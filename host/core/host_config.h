#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Onboard profile slots of the mouse, numbered from 1 in the configuration.
inline constexpr std::uint8_t kProfileSlots = 5;

// One profile of the configuration, in the onboard slot it lives in.
struct ProfileConfig {
  std::string id;                   // empty when not a text
  std::optional<std::string> name;  // none when not a text
  std::uint8_t slot = 1;            // 1 to kProfileSlots, one profile per slot
  std::vector<std::string> apps;    // the texts among `apps`, as stored

  bool operator==(const ProfileConfig&) const = default;
};

// What the host reads of the cached configuration, which holds whatever the UI layer
// last saved: any member may be missing or of another type.
struct HostConfig {
  std::vector<ProfileConfig> profiles;            // in configuration order
  std::string active_profile_id;                  // empty when not a text
  bool auto_switch = false;                       // autoSwitch.enabled is the boolean true
  std::optional<std::string> default_profile_id;  // autoSwitch.defaultProfileId, a text
  bool device_writes = false;                     // deviceWrites is the boolean true

  // The first profile with this id; none for an empty id. Points into this reading,
  // so a temporary reading cannot be asked.
  const ProfileConfig* profile(std::string_view id) const&;
  const ProfileConfig* profile(std::string_view id) const&& = delete;
};

// Slots follow the UI layer's rule, so both sides see the same profile in each slot:
// a whole number from 1 to 5 is kept by its first holder; a missing, invalid or taken
// one gets the first free slot, in configuration order; a profile left without a free
// slot cannot exist on the mouse and is left out.
HostConfig read_host_config(const nlohmann::json& config);

}  // namespace qs
