/*
 * Finds a supported mouse among the HID interfaces and opens it. Enumerated entries are filtered
 * into candidates, wired ones are put first, and the front one is opened. Only that one is tried:
 * if it fails to open, the error is returned.
 */
#include "mouse/discovery.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "mouse/hid_text.h"

namespace qs::mouse {
namespace {

struct EnumerationFree {
  void operator()(hid_device_info* list) const noexcept { hid_free_enumeration(list); }
};
using Enumeration = std::unique_ptr<hid_device_info, EnumerationFree>;

struct Candidate {
  LinkKind link;
  std::uint8_t target;
  std::string path;
};

std::string library_error() { return "hidapi: " + hid_text(hid_error(nullptr)); }

// hidapi answers both "nothing plugged in" and "could not enumerate" with an empty
// list; only its error text tells them apart.
bool is_empty_system(const std::string& error) {
  // An empty text counts as nothing plugged in, so the caller goes on to report "not found".
  return error.empty() || error.starts_with("No HID devices");
}

std::optional<Candidate> candidate_for(const hid_device_info& info) {
  // One device can list several interfaces, so matching the vendor and product ids alone is not
  // enough.
  if (info.usage_page != kVendorUsagePage || info.usage != kVendorUsage) return std::nullopt;
  for (const auto& row : kSupportedInterfaces) {
    if (row.vendor == info.vendor_id && row.product == info.product_id) {
      // The path is copied because the enumeration owns the original and is freed before the
      // device is opened.
      return Candidate{row.link, row.target, info.path ? info.path : ""};
    }
  }
  return std::nullopt;
}

}  // namespace

std::expected<OpenMouse, std::string> open_mouse() {
  if (hid_init() != 0) return std::unexpected(library_error());
  // Zero for both ids matches every device; the filtering is done below.
  Enumeration list(hid_enumerate(0, 0));
  if (!list) {
    auto error = hid_text(hid_error(nullptr));
    if (!is_empty_system(error)) return std::unexpected("hidapi: " + error);
  }

  std::vector<Candidate> candidates;
  for (const hid_device_info* info = list.get(); info != nullptr; info = info->next) {
    if (auto candidate = candidate_for(*info)) candidates.push_back(std::move(*candidate));
  }
  list.reset();
  // The key is false for wired, and false sorts before true. Being stable, the sort keeps
  // enumeration order within each group.
  std::ranges::stable_sort(candidates, {}, [](const Candidate& c) { return c.link != LinkKind::wired; });
  if (candidates.empty()) return std::unexpected(std::string("KONE XP Air not found"));

  const Candidate& chosen = candidates.front();
  HidDevicePtr device(hid_open_path(chosen.path.c_str()));
  if (!device) return std::unexpected("open: " + hid_text(hid_error(nullptr)));
  static std::atomic<std::uint64_t> openings{0};
  // Openings count up from 1 across the process, so a reopened mouse can be told from the earlier
  // opening.
  return OpenMouse{std::move(device), chosen.target, chosen.link, ++openings};
}

}  // namespace qs::mouse
