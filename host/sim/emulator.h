#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/faults.h"
#include "sim/firmware.h"
#include "sim/memory.h"

// Control of the firmware emulator that stands in for hidapi (the hid_* functions of
// <hidapi/hidapi.h> are defined against it). One emulated USB bus; every mouse
// interface on it leads to the same mouse memory.
namespace qs::sim {

enum class Link { wired, dongle };

// One device on the bus. Each exposes ordinary collections (mouse, keyboard,
// consumer control) and, unless told otherwise, the vendor collection that carries
// the feature reports.
struct DeviceSpec {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  bool vendor_collection = true;
  bool open_fails = false;
};

// The mouse's usual identities: by cable, or through its dongle.
DeviceSpec mouse(Link link);

// A frame as the bus received it.
struct SentFrame {
  int device;
  Frame bytes;
};

// An empty bus, a mouse fresh from the factory (battery 60), no faults, empty logs,
// and real waits for a slow mouse. Nothing is read from the environment after this.
void reset();

// How the bus spends the time a slow mouse takes (Faults::slow_ms): a real wait,
// scaled like quillspark-sim's own, unless a test hands it its clock.
void spend_time_with(std::function<void(std::uint32_t ms)> spend);

// Plugs a device in; returns its id. It is listed after the devices already present.
int plug(const DeviceSpec& identity);
inline int plug(Link link) { return plug(mouse(link)); }
void unplug(int device);
// Unplugs every device and plugs the same ones back in, as a cable pulled out and put
// back: handles opened before stay dead.
void replug_all();
// The enumeration path of the device's vendor collection.
std::string vendor_path(int device);

void set_faults(const Faults& faults);
void set_battery(std::uint8_t battery);
Memory memory();
void set_memory(const Memory& memory);

// Every frame taken by the bus since the last reset, in order.
std::vector<SentFrame> sent_frames();
// Devices opened since the last reset, in order.
std::vector<int> opened_devices();

}  // namespace qs::sim
