#pragma once

#include <hidapi/hidapi.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/guarded.h"

namespace qs {

enum class LinkKind { wired, dongle };

constexpr std::string_view link_name(LinkKind kind) {
  return kind == LinkKind::wired ? "wired" : "dongle";
}

struct HidDeviceCloser {
  void operator()(hid_device* device) const noexcept { hid_close(device); }
};
using HidDevicePtr = std::unique_ptr<hid_device, HidDeviceCloser>;

// The mouse's open vendor interface; dropping it closes the device. It never keeps
// the path it was opened from.
struct OpenMouse {
  HidDevicePtr device;
  std::uint8_t target = 0;
  LinkKind link = LinkKind::wired;
  // Which discovery opened it, counted from 1 in this process: another number means
  // the link went down or changed in between.
  std::uint64_t opening = 0;
};

// The mouse while it is open: empty until discovered, and again after any failure.
// One per process, behind its own lock; whoever talks to the mouse holds it.
using DeviceSlot = std::optional<OpenMouse>;
using GuardedDevice = Guarded<DeviceSlot>;

}  // namespace qs
