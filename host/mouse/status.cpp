/*
 * Asks the mouse for its status through the device slot and shapes the answer as JSON, once as a
 * command reply and once as an event.
 */
#include "mouse/status.h"

#include "mouse/device_slot.h"
#include "mouse/transport.h"

namespace qs::mouse {
namespace {

constexpr std::size_t kBatteryOffset = 7;

}  // namespace

std::optional<MouseStatus> probe_status(DeviceSlot& slot, Sleeper& sleeper) {
  auto mouse = ensure_open(slot);
  if (!mouse) return std::nullopt;
  Transport wire(**mouse, sleeper, kExchangeBudget);
  auto reply = wire.status_exchange();
  if (!reply) {
    // Emptying the slot closes the device, so the next probe starts with a new discovery.
    slot.reset();
    return std::nullopt;
  }
  return MouseStatus{(*reply)[kBatteryOffset], (*mouse)->link};
}

std::optional<MouseStatus> device_status(GuardedDevice& device, Sleeper& sleeper) {
  auto status = device.with([&](DeviceSlot& slot) { return probe_status(slot, sleeper); });
  // The outer layer is empty for a poisoned slot, the inner one for a mouse that did not answer.
  return status ? *status : std::nullopt;
}

nlohmann::json device_status_reply(const std::optional<MouseStatus>& status) {
  return {{"connected", status.has_value()},
          {"simulated", false},
          {"name", "KONE XP Air"},
          {"via", status ? nlohmann::json(link_name(status->link)) : nlohmann::json(nullptr)},
          {"battery", status ? nlohmann::json(status->battery) : nlohmann::json(nullptr)}};
}

// Without a mouse the event leaves battery and via out, where the reply carries them as null.
nlohmann::json device_status_event(const std::optional<MouseStatus>& status) {
  if (!status) return {{"connected", false}};
  return {{"connected", true}, {"battery", status->battery}, {"via", link_name(status->link)}};
}

}  // namespace qs::mouse
