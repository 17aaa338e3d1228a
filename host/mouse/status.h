#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

#include "core/sleeper.h"
#include "mouse/open_mouse.h"

namespace qs::mouse {

// A reachable mouse; not connected is std::nullopt, whatever the reason.
struct MouseStatus {
  std::uint8_t battery = 0;
  LinkKind link = LinkKind::wired;
};

// One status exchange with the mouse in the slot, discovering it when the slot is
// empty; the caller holds the slot. A failed exchange empties the slot. Any reply
// counts: the acknowledgement flag is not looked at.
std::optional<MouseStatus> probe_status(DeviceSlot& slot, Sleeper& sleeper);

// The probe for the device_status command: waits for the slot; a poisoned slot reads
// as not connected.
std::optional<MouseStatus> device_status(GuardedDevice& device, Sleeper& sleeper);

// {connected, simulated, name, via, battery}
nlohmann::json device_status_reply(const std::optional<MouseStatus>& status);
// {connected, battery, via} or {connected: false}
nlohmann::json device_status_event(const std::optional<MouseStatus>& status);

}  // namespace qs::mouse
