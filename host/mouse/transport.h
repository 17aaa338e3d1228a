#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/sleeper.h"
#include "mouse/open_mouse.h"

namespace qs::mouse {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kFrameSize = 30;
inline constexpr std::size_t kBlockSize = 25;
using Frame = std::array<std::uint8_t, kFrameSize>;

inline constexpr std::uint8_t kReportId = 0x06;

namespace cmd {
inline constexpr std::uint8_t status = 0x44;
inline constexpr std::uint8_t set_profile = 0x45;
inline constexpr std::uint8_t button_table = 0x47;
inline constexpr std::uint8_t macro_struct = 0x48;
}  // namespace cmd

enum class Phase : std::uint8_t { send = 0x06, fetch = 0x07 };

// Pause after a failed send: 80 ms, except 110 ms while writing a macro struct.
inline constexpr std::uint32_t kPause = 80;
inline constexpr std::uint32_t kMacroWritePause = 110;

// 25-byte blocks, the last one possibly shorter.
constexpr std::size_t block_count(std::size_t length) { return (length + kBlockSize - 1) / kBlockSize; }

// What an operation answers once its deadline has passed.
inline constexpr const char* kNoAnswer = "the mouse did not answer";

// How long one operation may keep the mouse, on the sleeper's clock: a status probe
// or a profile switch, then a block transfer by its block count. Each leaves many
// times the pacing of a healthy mouse, slow acknowledgements and retries included.
inline constexpr std::uint32_t kExchangeBudget = 10'000;
inline constexpr std::uint32_t kReadBlockBudget = 1'000;
inline constexpr std::uint32_t kWriteBlockBudget = 3'000;
constexpr std::uint32_t read_budget(std::size_t length) {
  return kExchangeBudget + static_cast<std::uint32_t>(block_count(length)) * kReadBlockBudget;
}
constexpr std::uint32_t write_budget(std::size_t length) {
  return kExchangeBudget + static_cast<std::uint32_t>(block_count(length)) * kWriteBlockBudget;
}

// The report-6 frame: target byte, command, phase, payload length and payload.
Frame make_frame(std::uint8_t target, std::uint8_t command, Phase phase,
                 std::span<const std::uint8_t> payload = {});

// Called after each acknowledged block of a write: blocks done, block count.
using OnBlock = std::function<void(std::size_t done, std::size_t total)>;

// Feature-report exchanges with an open mouse, paced by fixed sleeps. Never opens or
// closes the device; its caller holds the device slot for the whole operation, which
// gets one deadline, `budget_ms` from now: once it has passed, the next step answers
// kNoAnswer instead of going on. A step already under way (a send or read that the
// system keeps waiting) is never cut.
class Transport {
 public:
  Transport(OpenMouse& mouse, Sleeper& sleeper, std::uint32_t budget_ms)
      : mouse_(mouse), sleeper_(sleeper), deadline_(sleeper.now_ms() + budget_ms) {}
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  std::uint8_t target() const { return mouse_.target; }

  std::expected<void, std::string> set_feature(const Frame& frame, std::uint32_t pause);
  std::expected<Frame, std::string> get_feature();
  std::expected<Frame, std::string> status_exchange();
  std::expected<void, std::string> wait_ack();
  // set_feature, then wait_ack.
  std::expected<void, std::string> send_acknowledged(const Frame& frame, std::uint32_t pause);
  std::expected<Bytes, std::string> read_blocks(std::uint8_t command, std::span<const std::uint8_t> args,
                                                std::size_t length);
  std::expected<void, std::string> write_blocks(std::uint8_t command, std::span<const std::uint8_t> args,
                                                std::span<const std::uint8_t> record, std::uint32_t pause,
                                                const OnBlock& on_block);

 private:
  Frame request_frame(std::uint8_t command, std::size_t block, std::span<const std::uint8_t> args) const;
  bool expired() const { return sleeper_.now_ms() >= deadline_; }

  OpenMouse& mouse_;
  Sleeper& sleeper_;
  std::uint64_t deadline_;
};

}  // namespace qs::mouse
