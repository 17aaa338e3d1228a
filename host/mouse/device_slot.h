#pragma once

#include <expected>
#include <string>
#include <type_traits>
#include <utility>

#include "app/shared.h"
#include "mouse/discovery.h"

namespace qs::mouse {

// The mouse in the slot, discovering it first when the slot is empty. The caller
// holds the slot's lock; a failed discovery leaves the slot empty.
inline std::expected<OpenMouse*, std::string> ensure_open(DeviceSlot& slot) {
  if (!slot) {
    auto opened = open_mouse();
    if (!opened) return std::unexpected(opened.error());
    slot = std::move(*opened);
  }
  return &*slot;
}

// Runs `op` (OpenMouse& -> std::expected<T, std::string>) on the mouse with the device
// slot locked for the whole operation, waiting for any other holder. Any failure,
// refusals included, closes the mouse and empties the slot, so the next operation
// rediscovers it. A poisoned slot reads as "lock".
template <class Op>
auto with_mouse(Guarded<DeviceSlot>& device, Op&& op) -> std::invoke_result_t<Op, OpenMouse&> {
  using Result = std::invoke_result_t<Op, OpenMouse&>;
  auto locked = device.with([&](DeviceSlot& slot) -> Result {
    auto mouse = ensure_open(slot);
    if (!mouse) return std::unexpected(mouse.error());
    Result result = std::forward<Op>(op)(**mouse);
    if (!result) slot.reset();
    return result;
  });
  if (!locked) return std::unexpected(locked.error());
  return std::move(*locked);
}

}  // namespace qs::mouse
