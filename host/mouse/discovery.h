#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>

#include "mouse/open_mouse.h"

namespace qs::mouse {

// The interfaces the mouse answers on, by cable or through its dongle.
struct SupportedInterface {
  std::uint16_t vendor;
  std::uint16_t product;
  LinkKind link;
  std::uint8_t target;  // byte 1 of every frame sent to this interface
};

inline constexpr std::array<SupportedInterface, 4> kSupportedInterfaces{{
    {0x10F5, 0x5015, LinkKind::wired, 0x00},
    {0x10F5, 0x5017, LinkKind::dongle, 0x01},
    {0x1E7D, 0x2CB2, LinkKind::wired, 0x00},
    {0x1E7D, 0x2CB6, LinkKind::dongle, 0x01},
}};

// The vendor collection; the device's other collections never qualify.
inline constexpr std::uint16_t kVendorUsagePage = 0xFF03;
inline constexpr std::uint16_t kVendorUsage = 0xFF00;

// One fresh enumeration, then the first qualifying interface (wired before dongle)
// is opened; the others are never tried. Leaves nothing behind on failure.
std::expected<OpenMouse, std::string> open_mouse();

}  // namespace qs::mouse
