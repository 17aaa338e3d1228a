/*
 * Picks a profile in one walk over the listing, remembering the latest-started program that a
 * profile lists, and turns to the default profile when the walk finds none.
 */
#include "procwatch/auto_switch_rule.h"

#include <algorithm>

namespace qs::procwatch {
namespace {

bool lists_program(const ProfileConfig& profile, const std::string& exe) {
  return std::ranges::find(profile.apps, exe) != profile.apps.end();
}

const ProfileConfig* profile_listing(const HostConfig& config, const std::string& exe) {
  auto found = std::ranges::find_if(config.profiles, [&](const ProfileConfig& p) { return lists_program(p, exe); });
  return found == config.profiles.end() ? nullptr : &*found;
}

}  // namespace

std::optional<Decision> decide(const HostConfig& config, std::span<const RunningProgram> programs) {
  const ProfileConfig* chosen = nullptr;
  const RunningProgram* cause = nullptr;
  for (const RunningProgram& program : programs) {
    const ProfileConfig* profile = profile_listing(config, program.exe);
    // Strictly greater, so equal start times keep the program met first: b.exe at 5 followed by
    // a.exe at 5 stays with b.exe.
    if (profile != nullptr && (cause == nullptr || program.started_at > cause->started_at)) {
      chosen = profile;
      cause = &program;
    }
  }
  if (cause != nullptr) return Decision{chosen->id, chosen->slot, cause->exe};

  const ProfileConfig* fallback = config.default_profile_id ? config.profile(*config.default_profile_id) : nullptr;
  if (fallback == nullptr) return std::nullopt;
  return Decision{fallback->id, fallback->slot, std::nullopt};
}

std::string decision_key(const Decision& decision) {
  // A default decision has nothing after the bar, so p1 as the default and p1 chosen for a program
  // are different keys.
  return decision.profile_id + "|" + decision.exe.value_or("");
}

}  // namespace qs::procwatch
