/*
 * Runs set_profile under the device slot, so an index of 5 is refused only once a mouse is open.
 */
#include "mouse/switch_profile.h"

#include "mouse/device_slot.h"
#include "mouse/operations.h"

namespace qs::mouse {

std::expected<void, std::string> switch_profile(GuardedDevice& device, Sleeper& sleeper, std::uint8_t index) {
  return with_mouse(device, [&](OpenMouse& mouse) {
    Transport wire(mouse, sleeper, kExchangeBudget);
    return set_profile(wire, index);
  });
}

}  // namespace qs::mouse
