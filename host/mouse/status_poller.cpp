/*
 * Probes the mouse at intervals and passes each outcome to the status cache, the event sink and
 * the tray.
 */
#include "mouse/status_poller.h"

#include "core/detached_thread.h"
#include "ipc/app_context.h"
#include "mouse/status.h"

namespace qs::mouse {
namespace {

StatusLink cache_link(const std::optional<MouseStatus>& status) {
  if (!status) return StatusLink::none;
  return status->link == LinkKind::wired ? StatusLink::wired : StatusLink::dongle;
}

}  // namespace

bool poll_status_once(AppContext& app, GuardedDevice& device) {
  Shared& shared = app.shared();
  auto outcome = device.try_with([&](DeviceSlot& slot) {
    auto status = probe_status(slot, app.sleeper());
    // Still holding the device slot: the order is always device slot, then status cache.
    // A poisoned cache stays as it is.
    (void)shared.status.with([&](StatusCache& cache) {
      cache.link = cache_link(status);
      // Without an answer the link becomes none, but the last battery level stays in the cache.
      if (status) cache.battery = status->battery;
    });
    return status;
  });
  if (!outcome) return false;
  // Runs after try_with() has returned, so the device slot is no longer held here.
  app.emit("device-status", device_status_event(*outcome));
  app.refresh_tray();
  return true;
}

void run_status_poller(AppContext& app, GuardedDevice& device, std::stop_token stop) {
  // A stop requested during a sleep is seen when that sleep ends, and no further cycle runs.
  for (app.sleeper().sleep_ms(kFirstPollDelay); !stop.stop_requested(); app.sleeper().sleep_ms(kPollPeriod)) {
    poll_status_once(app, device);
  }
}

std::expected<void, std::string> start_status_poller(AppContext& app, GuardedDevice& device) {
  // The thread holds references and gets no stop token, so app and device must live as long as the
  // process.
  return spawn_detached([&app, &device] { run_status_poller(app, device); });
}

}  // namespace qs::mouse
