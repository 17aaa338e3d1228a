/*
 * Plays the mouse's side of the feature-report exchange on a memory that starts as the factory
 * content. Frames come in through receive; a fetch prepares the reply that is read later, and a
 * send switches the profile or moves a block transfer on. A block write takes two frames, a header
 * naming the block and then its data, while a block read takes the header and then a fetch. Blocks
 * gather in a staging copy that replaces the stored record when its last block arrives.
 */
#include "sim/firmware.h"

#include <algorithm>

#include "sim/factory.h"

namespace qs::sim {
namespace {

constexpr std::uint8_t kReportId = 0x06;
constexpr std::uint8_t kSend = 0x06;
constexpr std::uint8_t kFetch = 0x07;
constexpr std::uint8_t kStatus = 0x44;
constexpr std::uint8_t kSetProfile = 0x45;
constexpr std::uint8_t kButtonTable = 0x47;
constexpr std::uint8_t kMacroStruct = 0x48;
constexpr std::size_t kPayload = 5;
constexpr std::size_t kBlock = 25;
constexpr std::uint8_t kTaken = 1;

std::size_t record_size(std::uint8_t command) { return command == kButtonTable ? kTableSize : kMacroSize; }

// The last block may be short: a macro of 1043 bytes has 41 blocks of 25 and an 18-byte block 41.
// Past the end the length is 0, as for block 5 of a 125-byte table, and callers take 0 as no such
// block.
std::size_t block_length(std::uint8_t command, std::size_t block) {
  const auto size = record_size(command);
  return block * kBlock < size ? std::min(kBlock, size - block * kBlock) : 0;
}

}  // namespace

Firmware::Firmware() : memory(factory_memory()) {}

void Firmware::receive(std::uint8_t target, const Frame& frame, Faults& faults) {
  if (frame[0] != kReportId || frame[1] != target) return;
  const std::uint8_t command = frame[2];
  const std::uint8_t phase = frame[3];
  // The length byte comes from the sender, so it is capped at the 25 bytes that follow the 5-byte
  // head of a 30-byte frame.
  const std::span<const std::uint8_t> payload(frame.data() + kPayload,
                                              std::min<std::size_t>(frame[4], kFrameSize - kPayload));
  if (phase == kFetch) {
    reply_ = answer(target, command, faults);
    return;
  }
  if (phase != kSend) return;
  if (command == kSetProfile && payload.size() == 2) {
    if (payload[0] < kProfiles && memory.active != payload[0]) {
      memory.active = payload[0];
      changed();
    }
    // Choosing the profile that is already active, or one out of range, changes nothing but still
    // starts a new round of polls.
    start_work();
  } else if (command == kButtonTable || command == kMacroStruct) {
    take_block_frame(command, payload, faults);
  }
}

void Firmware::take_block_frame(std::uint8_t command, std::span<const std::uint8_t> payload,
                                Faults& faults) {
  // A header (or read request) names the block; the frame after a header that carries
  // exactly that block's length is its data.
  if (awaiting_data_ && transfer_->command == command &&
      payload.size() == block_length(command, transfer_->block)) {
    // The transfer keeps waiting for its data, so sending the data again gets stuck again while
    // the fault is set; a new valid header clears it.
    if (faults.unacked_data_block == transfer_->block) {
      stuck_ = true;
      return;
    }
    awaiting_data_ = false;
    store_block(payload);
    start_work();
    return;
  }
  // Headers are 2 or 3 bytes and data blocks 25 or 18, so length alone tells them apart, and a new
  // header may replace one whose data never came.
  const std::size_t header_size = command == kButtonTable ? 2 : 3;
  if (payload.size() != header_size || block_length(command, payload[0]) == 0) return;
  transfer_ = Transfer{command, payload[0], payload[1], command == kMacroStruct ? payload[2] : std::uint8_t{0}};
  awaiting_data_ = true;
  stuck_ = false;
  start_work();
}

void Firmware::store_block(std::span<const std::uint8_t> data) {
  const Transfer& t = *transfer_;
  if (t.profile >= kProfiles || (t.command == kMacroStruct && t.slot >= kMacroSlots)) return;
  // Staging starts from the stored record, so blocks that are not written keep their old bytes.
  // Turning to another record drops what was staged for the one before.
  if (!staging_key_ || !staging_key_->same_record(t)) {
    staging_key_ = t;
    staging_ = record(t);
  }
  std::ranges::copy(data, staging_.begin() + static_cast<std::ptrdiff_t>(t.block * kBlock));
  // The last block commits: for a table, block 4 gives 5 * 25 = 125, which is no longer below the
  // record size.
  if ((t.block + 1) * kBlock < record_size(t.command)) return;
  if (t.command == kButtonTable) {
    memory.tables[t.profile] = std::move(staging_);
  } else {
    memory.slots[{t.profile, t.slot}] = std::move(staging_);
  }
  staging_key_.reset();
  staging_.clear();
  changed();
}

Frame Firmware::answer(std::uint8_t target, std::uint8_t command, Faults& faults) {
  Frame reply{};
  reply[0] = kReportId;
  reply[1] = target;
  reply[2] = command;
  if (command == kStatus) {
    reply[5] = status(faults);
    reply[7] = battery;
  } else if ((command == kButtonTable || command == kMacroStruct) && transfer_ &&
             transfer_->command == command) {
    // The header turned out to be a read request, so a later frame of block length must not be
    // stored as its data.
    awaiting_data_ = false;
    if (take(faults.wrong_echoes)) reply[2] = kStatus;
    reply[3] = transfer_->block;
    reply[4] = kBlock;
    const Bytes whole = record(*transfer_);
    const auto from = transfer_->block * kBlock;
    std::copy_n(whole.begin() + static_cast<std::ptrdiff_t>(from), block_length(command, transfer_->block),
                reply.begin() + kPayload);
  }
  return reply;
}

std::uint8_t Firmware::status(const Faults& faults) {
  // With ack_after_polls at 2, the polls that find 0 and 1 are answered busy and the third is
  // taken. A poll counts when its request frame arrives, not when the reply is read.
  const bool taken = !faults.never_ack && !stuck_ && polls_since_work_ >= faults.ack_after_polls;
  ++polls_since_work_;
  return taken ? kTaken : faults.busy_status;
}

void Firmware::start_work() { polls_since_work_ = 0; }

Bytes Firmware::record(const Transfer& t) const {
  if (t.profile < kProfiles) {
    if (t.command == kButtonTable) return memory.tables[t.profile];
    auto stored = memory.slots.find({t.profile, t.slot});
    if (stored != memory.slots.end()) return stored->second;
  }
  // A macro slot never written, or a profile out of range, reads as zeros of the full record size.
  return Bytes(record_size(t.command), 0);
}

void Firmware::changed() {
  if (on_change) on_change();
}

}  // namespace qs::sim
