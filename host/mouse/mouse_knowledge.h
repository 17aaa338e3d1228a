#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include "mouse/operations.h"

namespace qs::mouse {

// The button tables as last read from the mouse (a write's read-back included), kept
// by the resident for the window's next page, under a link epoch: a number raised
// whenever the mouse may have changed outside our control. Raising it forgets the
// tables, so a page only ever takes tables read under the current epoch. Any thread.
class MouseKnowledge {
 public:
  // Counted from 1: the resident just started and knows nothing yet.
  std::uint64_t epoch() const;

  // The link went down, came back (another opening), the dongle's link changed, the
  // machine resumed, or another program held the mouse.
  void raise();

  // The mouse as the device slot holds it now: which opening (each discovery opens
  // anew), or none. Any change since the last look raises the epoch.
  void see_link(std::optional<std::uint64_t> opening);

  // A table read under `read_under`; dropped when the epoch moved on meanwhile.
  void keep_table(std::uint8_t profile, const Bytes& table, std::uint64_t read_under);
  // A table being written: what the mouse holds is unknown until it is read back.
  void forget_table(std::uint8_t profile);

  struct Kept {
    std::uint64_t epoch = 0;
    // All five, by profile index, or none while any is not known under this epoch.
    std::optional<std::array<Bytes, kMaxProfile + 1>> tables;
  };
  Kept kept() const;

 private:
  void raise_locked();

  mutable std::mutex mutex_;
  std::uint64_t epoch_ = 1;
  std::optional<std::uint64_t> link_;
  std::array<std::optional<Bytes>, kMaxProfile + 1> tables_;
};

}  // namespace qs::mouse
