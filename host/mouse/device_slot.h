#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "mouse/discovery.h"
#include "mouse/open_mouse.h"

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

// Why an operation may not run after all, asked once it holds the device slot; nothing
// when it may.
using Refusal = std::function<std::optional<std::string>()>;

// Runs `op` (OpenMouse& -> std::expected<T, std::string>) on the mouse with the device
// slot locked for the whole operation, waiting for any other holder. Any failure,
// refusals of `op` included, closes the mouse and empties the slot, so the next
// operation rediscovers it; a `refused` answer, asked first, leaves the slot as it is.
// A poisoned slot reads as "lock".
template <class Op>
auto with_mouse(GuardedDevice& device, Op&& op, const Refusal& refused = {})
    -> std::invoke_result_t<Op, OpenMouse&> {
  using Result = std::invoke_result_t<Op, OpenMouse&>;
  auto locked = device.with([&](DeviceSlot& slot) -> Result {
    if (refused) {
      if (auto why = refused()) return std::unexpected(std::move(*why));
    }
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
