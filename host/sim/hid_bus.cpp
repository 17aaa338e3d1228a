// The emulated USB bus behind the hidapi functions, and its control API.
#include <hidapi/hidapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sim/emulator.h"
#include "sim/settings.h"
#include "sim/state_file.h"

// What a caller holds after opening a path. It names the device by id instead of pointing at it,
// because the device list grows and is cleared while handles are still open; Bus::plugged looks
// the id up again on each send and read.
struct hid_device_ {
  int device = 0;
  int generation = 0;  // a reset bus unplugs every device opened before
  bool vendor = false;  // opened on the vendor collection
  std::wstring error = L"Success";
};

namespace qs::sim {
namespace {

struct Collection {
  std::uint16_t usage_page;
  std::uint16_t usage;
  int interface;
};
// Interface 1 carries two collections, so a listing shows its path twice.
constexpr Collection kOrdinary[] = {{0x0001, 0x0002, 0}, {0x0001, 0x0006, 1}, {0x000C, 0x0001, 1}};
constexpr Collection kVendor{0xFF03, 0xFF00, 2};
// Each device takes three node numbers in a row: the first gets 0 to 2, the second 3 to 5, and the
// second's vendor collection is /dev/hidraw5.
constexpr int kInterfaces = 3;
constexpr unsigned char kReportId = 0x06;

struct BusDevice {
  int id = 0;
  DeviceSpec identity;
  int first_node = 0;  // hidraw node of interface 0
  bool plugged = true;
};

// The target byte the firmware expects in frames sent to this device. A frame with the other value
// still reaches the log of sent frames, but the firmware ignores it.
std::uint8_t target_of(const DeviceSpec& identity) {
  return identity.product == 0x5017 || identity.product == 0x2CB6 ? 0x01 : 0x00;
}

std::string node_path(int node) { return "/dev/hidraw" + std::to_string(node); }

std::wstring widen(const std::string& text) { return {text.begin(), text.end()}; }

void real_wait(std::uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms * settings().sleep_scale));
}

// Allocated with malloc, terminator included, because hid_free_enumeration releases these strings
// with free.
wchar_t* wide_copy(const wchar_t* text) {
  const auto size = (std::wcslen(text) + 1) * sizeof(wchar_t);
  return static_cast<wchar_t*>(std::memcpy(std::malloc(size), text, size));
}

// The single state behind both the hidapi functions and the control API. Its methods do not lock;
// callers take the mutex first, and it is not recursive, so code holding it must not call the
// control functions, which lock it themselves.
class Bus {
 public:
  std::mutex mutex;
  std::vector<BusDevice> devices;
  Firmware firmware;
  Faults faults;
  std::vector<SentFrame> sent;
  std::vector<int> opened;
  std::wstring global_error = L"Success";
  int generation = 0;
  std::function<void(std::uint32_t)> spend_time = real_wait;

  Bus() { watch_memory(); }

  // Caller holds the mutex. quillspark-sim's bus comes from the environment the
  // first time the library is used, unless a test reset it before.
  void configure_once() {
    if (configured_) return;
    // Set before anything is loaded, so a state file that fails to load is not tried again on the
    // next call.
    configured_ = true;
    const Settings& s = settings();
    firmware.battery = s.battery;
    if (s.state_file) {
      auto loaded = load_state(*s.state_file);
      if (!loaded) {
        std::fprintf(stderr, "quillspark-sim: %s; starting from the factory content and leaving the file as it is\n",
                     loaded.error().c_str());
      } else {
        // An empty result keeps the factory memory but still turns saving on. The path is set only
        // after a good load, so a file that could not be read is never overwritten.
        if (*loaded) firmware.memory = std::move(**loaded);
        state_file_ = *s.state_file;
      }
    }
    if (s.wired) add(mouse(Link::wired));
    if (s.dongle) add(mouse(Link::dongle));
  }

  // Counts as configured from here on, so a test that resets first gets an empty bus whatever the
  // environment asks for.
  void reset() {
    configured_ = true;
    // Ids start again at 0, so without a new generation an old handle for device 0 would reach the
    // new device 0.
    ++generation;
    devices.clear();
    next_node_ = 0;
    firmware = Firmware();
    // The fresh firmware has no change callback, so it has to be hooked up again.
    watch_memory();
    faults = {};
    sent.clear();
    opened.clear();
    state_file_.reset();
    global_error = L"Success";
    spend_time = real_wait;
  }

  // Unplugged devices stay in the list, so its size is always a free id, and neither ids nor node
  // numbers come back until a reset.
  int add(const DeviceSpec& identity) {
    const int id = static_cast<int>(devices.size());
    devices.push_back({id, identity, next_node_, true});
    next_node_ += kInterfaces;
    return id;
  }

  // Null for a handle from before the last reset, and for a device that has been unplugged; send
  // and read then fail as if the device were gone.
  BusDevice* plugged(const hid_device_& handle) {
    return handle.generation == generation ? plugged(handle.device) : nullptr;
  }

  BusDevice* plugged(int id) {
    for (auto& d : devices) {
      if (d.id == id && d.plugged) return &d;
    }
    return nullptr;
  }

 private:
  // Saves the memory after each change the firmware makes, once a state file is in use. It runs
  // inside receive, with the caller holding the mutex, so it must not lock. A failed save is
  // printed and the frame still counts as taken.
  void watch_memory() {
    firmware.on_change = [this] {
      if (!state_file_) return;
      if (auto saved = save_state(*state_file_, firmware.memory); !saved) {
        std::fprintf(stderr, "quillspark-sim: %s\n", saved.error().c_str());
      }
    };
  }

  bool configured_ = false;
  int next_node_ = 0;
  std::optional<std::filesystem::path> state_file_;
};

Bus& bus() {
  static Bus instance;
  return instance;
}

// A slow mouse holds the caller, not the bus: the test driving it keeps control.
void stall() {
  std::function<void(std::uint32_t)> spend;
  std::uint32_t ms = 0;
  {
    // Copies the wait out under the lock and runs it after letting go, so another thread can
    // unplug the device or change the faults meanwhile. Callers must therefore look the device up
    // after stalling, not before.
    std::lock_guard lock(bus().mutex);
    ms = bus().faults.slow_ms;
    spend = bus().spend_time;
  }
  if (ms > 0) spend(ms);
}

hid_device_info* listing(const BusDevice& d, const Collection& c) {
  // Zeroed memory leaves next null, which ends the list if no entry follows.
  auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
  info->path = strdup(node_path(d.first_node + c.interface).c_str());
  info->vendor_id = d.identity.vendor;
  info->product_id = d.identity.product;
  info->serial_number = wide_copy(L"");
  info->manufacturer_string = wide_copy(L"Emulated");
  info->product_string = wide_copy(L"Emulated mouse");
  info->usage_page = c.usage_page;
  info->usage = c.usage;
  info->interface_number = c.interface;
  info->bus_type = HID_API_BUS_USB;
  return info;
}

}  // namespace

DeviceSpec mouse(Link link) {
  // The product chosen here also settles the target byte: 0x2CB2 by cable gives 0x00, 0x2CB6
  // through the dongle gives 0x01.
  return {0x1E7D, static_cast<std::uint16_t>(link == Link::wired ? 0x2CB2 : 0x2CB6)};
}

void reset() {
  std::lock_guard lock(bus().mutex);
  bus().reset();
}

int plug(const DeviceSpec& identity) {
  std::lock_guard lock(bus().mutex);
  return bus().add(identity);
}

void unplug(int device) {
  std::lock_guard lock(bus().mutex);
  if (auto* d = bus().plugged(device)) d->plugged = false;
}

// Each device comes back as a new entry: a lone device with id 0 on nodes 0 to 2 returns as id 1
// on nodes 3 to 5. Ids and paths kept from before must be asked for again.
void replug_all() {
  std::lock_guard lock(bus().mutex);
  // Collected first, because adding to the list while walking it could move its elements.
  std::vector<DeviceSpec> identities;
  for (auto& d : bus().devices) {
    if (!d.plugged) continue;
    d.plugged = false;
    identities.push_back(d.identity);
  }
  for (const auto& identity : identities) bus().add(identity);
}

// Also answers for a device that is unplugged, so a test can try to open a path that has gone. An
// unknown id gives an empty string.
std::string vendor_path(int device) {
  std::lock_guard lock(bus().mutex);
  for (const auto& d : bus().devices) {
    if (d.id == device) return node_path(d.first_node + kVendor.interface);
  }
  return {};
}

void spend_time_with(std::function<void(std::uint32_t)> spend) {
  std::lock_guard lock(bus().mutex);
  bus().spend_time = std::move(spend);
}

void set_faults(const Faults& faults) {
  std::lock_guard lock(bus().mutex);
  bus().faults = faults;
}

void set_battery(std::uint8_t battery) {
  std::lock_guard lock(bus().mutex);
  bus().firmware.battery = battery;
}

Memory memory() {
  std::lock_guard lock(bus().mutex);
  return bus().firmware.memory;
}

// Replaces the memory without the change callback, so nothing is written to the state file until
// the firmware itself changes something.
void set_memory(const Memory& memory) {
  std::lock_guard lock(bus().mutex);
  bus().firmware.memory = memory;
}

std::vector<SentFrame> sent_frames() {
  std::lock_guard lock(bus().mutex);
  return bus().sent;
}

std::vector<int> opened_devices() {
  std::lock_guard lock(bus().mutex);
  return bus().opened;
}

}  // namespace qs::sim

using qs::sim::bus;

// Configuring also happens in hid_enumerate and hid_open_path, so a program that skips this call
// finds the same bus.
int HID_API_EXPORT HID_API_CALL hid_init(void) {
  std::lock_guard lock(bus().mutex);
  bus().configure_once();
  return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void) { return 0; }

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                  unsigned short product_id) {
  std::lock_guard lock(bus().mutex);
  auto& b = bus();
  b.configure_once();
  if (b.faults.enumerate_fails) {
    b.global_error = L"Couldn't create udev context";
    return nullptr;
  }
  hid_device_info* head = nullptr;
  // Points at the link to fill next, first head and then each entry's next, so entries keep the
  // order of plugging without a special case for the first.
  hid_device_info** tail = &head;
  for (const auto& d : b.devices) {
    // A vendor or product of 0 matches any, as in hidapi.
    if (!d.plugged || (vendor_id != 0 && d.identity.vendor != vendor_id) ||
        (product_id != 0 && d.identity.product != product_id)) {
      continue;
    }
    auto append = [&](const qs::sim::Collection& c) {
      *tail = qs::sim::listing(d, c);
      tail = &(*tail)->next;
    };
    for (const auto& c : qs::sim::kOrdinary) append(c);
    if (d.identity.vendor_collection) append(qs::sim::kVendor);
  }
  b.global_error = head != nullptr                       ? L"Success"
                   : vendor_id == 0 && product_id == 0 ? L"No HID devices found in the system."
                                                       : L"No HID devices with requested VID/PID found in the system.";
  return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs) {
  while (devs != nullptr) {
    auto* next = devs->next;
    std::free(devs->path);
    std::free(devs->serial_number);
    std::free(devs->manufacturer_string);
    std::free(devs->product_string);
    std::free(devs);
    devs = next;
  }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path) {
  std::lock_guard lock(bus().mutex);
  auto& b = bus();
  b.configure_once();
  const std::string wanted = path != nullptr ? path : "";
  for (const auto& d : b.devices) {
    for (int interface = 0; d.plugged && interface < qs::sim::kInterfaces; ++interface) {
      if (qs::sim::node_path(d.first_node + interface) != wanted) continue;
      if (d.identity.open_fails) {
        // A refused open leaves no trace in the list of opened devices; only the global error
        // tells of it, since there is no handle to carry one.
        b.global_error = qs::sim::widen("Failed to open a device with path '" + wanted + "': Permission denied");
        return nullptr;
      }
      b.opened.push_back(d.id);
      b.global_error = L"Success";
      return new hid_device_{d.id, b.generation, interface == qs::sim::kVendor.interface};
    }
  }
  b.global_error = qs::sim::widen("Failed to open a device with path '" + wanted + "': No such file or directory");
  return nullptr;
}

// Needs no lock, as the bus keeps no pointer to its handles.
void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev) { delete dev; }

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device* dev, const unsigned char* data,
                                                        size_t length) {
  qs::sim::stall();
  std::lock_guard lock(bus().mutex);
  auto& b = bus();
  auto* d = b.plugged(*dev);
  if (d == nullptr) {
    dev->error = L"ioctl (SFEATURE): No such device";
    return -1;
  }
  if (!dev->vendor || length != qs::sim::kFrameSize) {
    dev->error = L"ioctl (SFEATURE): Invalid argument";
    return -1;
  }
  // Comes after the checks on device and arguments, so a call that is refused anyway does not use
  // up one of the counted failures. A send that fails here is not logged and does not reach the
  // firmware.
  if (qs::sim::take(b.faults.failed_sends)) {
    dev->error = L"ioctl (SFEATURE): Broken pipe";
    return -1;
  }
  qs::sim::Frame frame{};
  std::memcpy(frame.data(), data, frame.size());
  b.sent.push_back({d->id, frame});
  b.firmware.receive(qs::sim::target_of(d->identity), frame, b.faults);
  // Counted after the firmware took the frame, so the last one still works: with 2 left, the
  // second frame is stored and reported as sent, and the next call finds no device. Clearing the
  // count keeps a device plugged in later from being pulled too.
  if (auto& left = b.faults.unplug_after_frames; left && --*left <= 0) {
    d->plugged = false;
    left.reset();
  }
  dev->error = L"Success";
  return static_cast<int>(length);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device* dev, unsigned char* data, size_t length) {
  qs::sim::stall();
  std::lock_guard lock(bus().mutex);
  auto& b = bus();
  // One firmware serves the whole bus, so this reads the reply to the latest fetch, whichever
  // device it was sent through. Reading does not use it up; a second read gives the same bytes.
  if (b.plugged(*dev) == nullptr) {
    dev->error = L"ioctl (GFEATURE): No such device";
    return -1;
  }
  if (!dev->vendor || length == 0 || data[0] != qs::sim::kReportId) {
    dev->error = L"ioctl (GFEATURE): Invalid argument";
    return -1;
  }
  if (qs::sim::take(b.faults.failed_gets)) {
    dev->error = L"ioctl (GFEATURE): Broken pipe";
    return -1;
  }
  // The smallest limit wins: a 64-byte buffer with short_reply at 8 gets 8 bytes, without that
  // fault 30. The rest of the buffer is left as it was.
  std::size_t count = std::min(length, qs::sim::kFrameSize);
  if (b.faults.short_reply > 0) count = std::min(count, static_cast<std::size_t>(b.faults.short_reply));
  std::memcpy(data, b.firmware.reply().data(), count);
  dev->error = L"Success";
  return static_cast<int>(count);
}

// A null handle asks for the error of the last enumeration or open. The text belongs to the handle
// or the bus, so it should be copied before the next call replaces it.
HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev) {
  std::lock_guard lock(bus().mutex);
  return dev != nullptr ? dev->error.c_str() : bus().global_error.c_str();
}
