#include "mouse/status_poller.h"

#include "app/app_context.h"
#include "app/detached_thread.h"
#include "mouse/status.h"

namespace qs::mouse {
namespace {

StatusLink cache_link(const std::optional<MouseStatus>& status) {
  if (!status) return StatusLink::none;
  return status->link == LinkKind::wired ? StatusLink::wired : StatusLink::dongle;
}

}  // namespace

bool poll_status_once(AppContext& app) {
  Shared& shared = app.shared();
  auto outcome = shared.device.try_with([&](DeviceSlot& slot) {
    auto status = probe_status(slot, app.sleeper());
    // Still holding the device slot: the order is always device slot, then status cache.
    // A poisoned cache stays as it is.
    (void)shared.status.with([&](StatusCache& cache) {
      cache.link = cache_link(status);
      if (status) cache.battery = status->battery;
    });
    return status;
  });
  if (!outcome) return false;
  app.emit("device-status", device_status_event(*outcome));
  app.refresh_tray();
  return true;
}

void run_status_poller(AppContext& app, std::stop_token stop) {
  for (app.sleeper().sleep_ms(kFirstPollDelay); !stop.stop_requested(); app.sleeper().sleep_ms(kPollPeriod)) {
    poll_status_once(app);
  }
}

void start_status_poller(AppContext& app) {
  spawn_detached([&app] { run_status_poller(app); });
}

}  // namespace qs::mouse
