#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "sim/faults.h"
#include "sim/memory.h"

namespace qs::sim {

inline constexpr std::size_t kFrameSize = 30;
using Frame = std::array<std::uint8_t, kFrameSize>;

// The mouse's side of the feature-report protocol: it takes frames, answers status
// polls (taken or not, battery) and block reads (with the command's echo), stores
// written blocks and commits a record when its last block arrives, and switches the
// active profile.
class Firmware {
 public:
  Firmware();

  // A frame sent to an interface whose target byte is `target`; frames for another
  // target or report are ignored, as the mouse would.
  void receive(std::uint8_t target, const Frame& frame, Faults& faults);
  // What a get-feature report reads now.
  const Frame& reply() const { return reply_; }

  Memory memory;
  std::uint8_t battery = 60;
  // Called after every change of the memory.
  std::function<void()> on_change;

 private:
  struct Transfer {
    std::uint8_t command = 0;
    std::uint8_t block = 0;
    std::uint8_t profile = 0;
    std::uint8_t slot = 0;
    bool same_record(const Transfer& other) const {
      return command == other.command && profile == other.profile && slot == other.slot;
    }
  };

  void take_block_frame(std::uint8_t command, std::span<const std::uint8_t> payload, Faults& faults);
  void store_block(std::span<const std::uint8_t> data);
  Frame answer(std::uint8_t target, std::uint8_t command, Faults& faults);
  std::uint8_t status(const Faults& faults);
  void start_work();
  Bytes record(const Transfer& transfer) const;
  void changed();

  Frame reply_{};
  std::optional<Transfer> transfer_;  // the last header or read request
  bool awaiting_data_ = false;
  std::optional<Transfer> staging_key_;
  Bytes staging_;
  int polls_since_work_ = 0;
  bool stuck_ = false;
};

}  // namespace qs::sim
