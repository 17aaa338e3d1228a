/*
 * Turns the running programs into profile switches, pass after pass on a detached thread. A pass
 * copies the configuration, has the rule judge a fresh listing under the watch's lock, and acts
 * once that lock is released. The key of the last decision acted on carries over between passes,
 * so an unchanged decision is not acted on again.
 */
#include "procwatch/auto_switch.h"

#include <exception>

#include "core/detached_thread.h"
#include "core/host_config.h"
#include "ipc/app_context.h"
#include "procwatch/auto_switch_rule.h"

namespace qs::procwatch {

using nlohmann::json;

AutoSwitch::AutoSwitch(Shared& shared, ipc::EventSink& events, ProfileSwitch switch_profile,
                       ProcessWatch& watch)
    : shared_(shared), events_(events), switch_profile_(std::move(switch_profile)), watch_(watch) {}

void AutoSwitch::cycle() {
  auto stored = shared_.config.copy();
  if (!stored) return;
  const HostConfig config = read_host_config(*stored);
  const bool enabled = config.auto_switch;
  // Comes before the early return, so a pass that finds the switch off also closes the kept
  // handles.
  watch_.keep_handles(enabled);
  if (!enabled) {
    // Turning the switch off and on again applies the next decision even when it is
    // the one already acted on.
    last_key_.clear();
    return;
  }
  auto decision =
      watch_.refreshed([&](std::span<const RunningProgram> programs) { return decide(config, programs); });
  if (!decision) return;
  std::string key = decision_key(*decision);
  if (key == last_key_) return;

  switch_profile_(profile_index(decision->slot));
  events_.emit("auto-switch", {{"profileId", decision->profile_id},
                               {"exe", decision->exe ? json(*decision->exe) : json(nullptr)}});
  // Stored last, so when a step above throws, the next pass tries the same decision again.
  last_key_ = std::move(key);
}

void AutoSwitch::run(Sleeper& sleeper) {
  for (;;) {
    sleeper.sleep_ms(kAutoSwitchPeriodMs);
    try {
      cycle();
    } catch (const std::exception&) {
      // A failed pass (out of memory, say) is skipped; the next one starts afresh.
    }
  }
}

std::expected<void, std::string> start_auto_switch(AppContext& app, ProfileSwitch switch_profile,
                                                   std::shared_ptr<ProcessWatch> watch) {
  // `app` is held by reference and must outlive the thread, while the watch is co-owned.
  return spawn_detached([shared = app.shared_ref(), &app, switch_profile = std::move(switch_profile),
                  watch = std::move(watch)] {
    AutoSwitch auto_switch(*shared, app, switch_profile, *watch);
    auto_switch.run(app.sleeper());
  });
}

}  // namespace qs::procwatch
