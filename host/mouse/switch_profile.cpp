#include "mouse/switch_profile.h"

#include "mouse/device_slot.h"
#include "mouse/operations.h"

namespace qs::mouse {

std::expected<void, std::string> switch_profile(Shared& shared, Sleeper& sleeper, std::uint8_t index) {
  return with_mouse(shared.device, [&](OpenMouse& mouse) {
    Transport wire(mouse, sleeper, kExchangeBudget);
    return set_profile(wire, index);
  });
}

}  // namespace qs::mouse
