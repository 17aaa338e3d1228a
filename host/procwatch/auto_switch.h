#pragma once

#include <expected>
#include <memory>
#include <string>

#include "core/profile_switch.h"
#include "core/shared.h"
#include "core/sleeper.h"
#include "ipc/event_sink.h"
#include "procwatch/process_watch.h"

namespace qs {
class AppContext;
}

namespace qs::procwatch {

inline constexpr std::uint32_t kAutoSwitchPeriodMs = 2000;

// The host's automatic profile switch: reads the saved configuration, lists the
// running programs, and acts once on each new decision, window shown or not. While it
// is off the watch keeps no descriptors.
class AutoSwitch {
 public:
  AutoSwitch(Shared& shared, ipc::EventSink& events, ProfileSwitch switch_profile, ProcessWatch& watch);

  // One pass: switches the mouse and emits `auto-switch` when the decision changed.
  void cycle();
  // Sleeps, then runs a cycle, forever.
  [[noreturn]] void run(Sleeper& sleeper);

 private:
  Shared& shared_;
  ipc::EventSink& events_;
  ProfileSwitch switch_profile_;
  ProcessWatch& watch_;
  std::string last_key_;
};

// Starts the switch on its own thread for the life of the process; the error when no
// thread could be started.
std::expected<void, std::string> start_auto_switch(AppContext& app, ProfileSwitch switch_profile,
                                                   std::shared_ptr<ProcessWatch> watch);

}  // namespace qs::procwatch
