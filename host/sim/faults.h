#pragma once

#include <cstdint>
#include <optional>

namespace qs::sim {

// For counters below: every time, not just the next N.
inline constexpr int kAlways = -1;

// Faults injected into the emulated bus and mouse; all off by default.
struct Faults {
  // hid_enumerate fails (as when udev cannot be reached).
  bool enumerate_fails = false;
  // The next N feature-report sends fail (kAlways: every one).
  int failed_sends = 0;
  // The next N feature-report reads fail (kAlways: every one).
  int failed_gets = 0;
  // When above 0, every reply is cut to this many bytes.
  int short_reply = 0;
  // The device unplugs itself once it has taken this many more frames.
  std::optional<int> unplug_after_frames;
  // Every feature-report send and read takes this long to return, as with a mouse
  // whose link stalls.
  std::uint32_t slow_ms = 0;

  // The mouse never reports a frame as taken.
  bool never_ack = false;
  // Each frame is reported as taken only from this status poll on (0: the first).
  int ack_after_polls = 0;
  // The status byte while a frame is not taken yet: 0, or 2 for busy.
  std::uint8_t busy_status = 0;
  // The data frame of this block of a write is never taken.
  std::optional<int> unacked_data_block;
  // The next N block-read replies echo another command (kAlways: every one).
  int wrong_echoes = 0;
};

// Consumes one occurrence of a counted fault; whether it applies this time.
inline bool take(int& count) {
  if (count == kAlways) return true;
  if (count <= 0) return false;
  --count;
  return true;
}

}  // namespace qs::sim
