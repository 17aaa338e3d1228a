#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/host_config.h"
#include "platform/process_list.h"

namespace qs::procwatch {

using platform::RunningProgram;

// The profile the running programs call for.
struct Decision {
  std::string profile_id;
  std::uint8_t slot = 1;
  std::optional<std::string> exe;  // none for the default profile

  bool operator==(const Decision&) const = default;
};

// The most recently started program listed by a profile wins (the first profile
// listing it, in configuration order); with none running, the default profile.
// Nothing when there are no profiles or the default names none of them. Program
// names are compared byte for byte with the stored ones, which are normalised.
std::optional<Decision> decide(const HostConfig& config, std::span<const RunningProgram> programs);

// A decision is acted on once: while its key stays the same nothing is done again.
std::string decision_key(const Decision& decision);

}  // namespace qs::procwatch
