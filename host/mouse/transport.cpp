/*
 * Exchanges fixed-size feature reports with the mouse through hidapi and builds reads and writes
 * of whole records on top. Single sends and gets form the lowest layer; a status exchange joins
 * the two, and wait_ack polls with it until the mouse confirms a frame. read_blocks and
 * write_blocks cut a record into blocks and repeat a block that goes wrong. The layers share one
 * deadline, tested through expired(), which ends the retries at every level.
 */
#include "mouse/transport.h"

#include <algorithm>

#include "mouse/hid_text.h"

namespace qs::mouse {
namespace {

constexpr int kSendAttempts = 5;
constexpr int kAckPolls = 5;
constexpr int kReadAttempts = 3;
constexpr int kWriteAttempts = 3;

constexpr std::uint32_t kReplyDelay = 90;
constexpr std::uint32_t kAckFirstDelay = 20;
constexpr std::uint32_t kAckPollDelay = 100;

constexpr std::size_t kPayloadOffset = 5;
// The place where make_frame puts the command, so a reply can be matched with its request.
constexpr std::size_t kEchoOffset = 2;
// The first payload byte of a status reply.
constexpr std::size_t kStatusOffset = 5;
constexpr std::uint8_t kAcknowledged = 1;

std::unexpected<std::string> no_answer() { return std::unexpected(std::string(kNoAnswer)); }

std::string hex2(std::uint8_t value) {
  constexpr char digits[] = "0123456789abcdef";
  return {digits[value >> 4], digits[value & 0x0F]};
}

}  // namespace

// A payload longer than the room after the five header bytes is cut, and byte 4 holds the length
// actually copied. Unused bytes stay zero.
Frame make_frame(std::uint8_t target, std::uint8_t command, Phase phase,
                 std::span<const std::uint8_t> payload) {
  Frame frame{};
  frame[0] = kReportId;
  frame[1] = target;
  frame[2] = command;
  frame[3] = static_cast<std::uint8_t>(phase);
  const auto n = std::min(payload.size(), kFrameSize - kPayloadOffset);
  frame[4] = static_cast<std::uint8_t>(n);
  std::copy_n(payload.begin(), n, frame.begin() + kPayloadOffset);
  return frame;
}

// The deadline is tested before each attempt, and the pause follows each failure, the last
// included: five failures at 80 ms take 400 ms of waiting. The error returned is that of the last
// attempt.
std::expected<void, std::string> Transport::set_feature(const Frame& frame, std::uint32_t pause) {
  std::string error;
  for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
    if (expired()) return no_answer();
    if (hid_send_feature_report(mouse_.device.get(), frame.data(), frame.size()) >= 0) return {};
    error = hid_text(hid_error(mouse_.device.get()));
    sleeper_.sleep_ms(pause);
  }
  return std::unexpected("set_feature cmd " + hex2(frame[2]) + ": " + error);
}

std::expected<Frame, std::string> Transport::get_feature() {
  if (expired()) return no_answer();
  Frame reply{};
  // hidapi expects the report number in the first byte of the buffer before the call.
  reply[0] = kReportId;
  // A short reply leaves the rest zero: the byte count is not needed.
  if (hid_get_feature_report(mouse_.device.get(), reply.data(), reply.size()) < 0) {
    return std::unexpected("get_feature: " + hid_text(hid_error(mouse_.device.get())));
  }
  return reply;
}

std::expected<Frame, std::string> Transport::status_exchange() {
  if (auto sent = set_feature(make_frame(target(), cmd::status, Phase::fetch), kPause); !sent) {
    return std::unexpected(sent.error());
  }
  sleeper_.sleep_ms(kReplyDelay);
  return get_feature();
}

// The polls take 20 + 5 * 190 = 970 ms when each gets a reply without an acknowledgement. A
// deadline that passes during a poll is noticed at the start of the next one.
std::expected<void, std::string> Transport::wait_ack() {
  sleeper_.sleep_ms(kAckFirstDelay);
  for (int poll = 0; poll < kAckPolls; ++poll) {
    if (expired()) return no_answer();
    sleeper_.sleep_ms(kAckPollDelay);
    // A failed poll is just another poll without acknowledgement.
    auto reply = status_exchange();
    // Any value but 1 counts as not yet acknowledged, including the zero a short reply leaves
    // here.
    if (reply && (*reply)[kStatusOffset] == kAcknowledged) return {};
  }
  return std::unexpected(std::string("no ACK from the mouse"));
}

// The pause applies only to resending this frame; the polls in wait_ack use kPause.
std::expected<void, std::string> Transport::send_acknowledged(const Frame& frame, std::uint32_t pause) {
  if (auto sent = set_feature(frame, pause); !sent) return sent;
  return wait_ack();
}

Frame Transport::request_frame(std::uint8_t command, std::size_t block,
                               std::span<const std::uint8_t> args) const {
  // The block number travels as one byte, so a record must not exceed 256 blocks.
  std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(block)};
  payload.insert(payload.end(), args.begin(), args.end());
  return make_frame(target(), command, Phase::send, payload);
}

std::expected<Bytes, std::string> Transport::read_blocks(std::uint8_t command,
                                                         std::span<const std::uint8_t> args,
                                                         std::size_t length) {
  const auto blocks = block_count(length);
  // Rounded up to whole blocks because each reply is copied at full block size: 1043 bytes need
  // room for 1050, and the resize at the end trims the rest.
  Bytes record(blocks * kBlockSize);
  for (std::size_t block = 0; block < blocks; ++block) {
    bool echoed = false;
    for (int attempt = 0; attempt < kReadAttempts && !echoed; ++attempt) {
      if (auto sent = set_feature(request_frame(command, block, args), kPause); !sent) {
        return std::unexpected(sent.error());
      }
      sleeper_.sleep_ms(kReplyDelay);
      if (auto sent = set_feature(make_frame(target(), command, Phase::fetch), kPause); !sent) {
        return std::unexpected(sent.error());
      }
      sleeper_.sleep_ms(kReplyDelay);
      auto reply = get_feature();
      if (!reply) return std::unexpected(reply.error());
      // The reply belongs to another command. The next attempt repeats the request as well as the
      // fetch; errors from sending or getting end the read at once.
      if ((*reply)[kEchoOffset] != command) continue;
      std::copy_n(reply->begin() + kPayloadOffset, kBlockSize, record.begin() + block * kBlockSize);
      echoed = true;
    }
    if (!echoed) {
      return std::unexpected("read cmd " + hex2(command) + " block " + std::to_string(block) +
                             ": unexpected reply");
    }
  }
  record.resize(length);
  return record;
}

std::expected<void, std::string> Transport::write_blocks(std::uint8_t command,
                                                         std::span<const std::uint8_t> args,
                                                         std::span<const std::uint8_t> record,
                                                         std::uint32_t pause, const OnBlock& on_block) {
  const auto blocks = block_count(record.size());
  for (std::size_t block = 0; block < blocks; ++block) {
    // The last block may be shorter: with 1043 bytes, block 41 starts at 1025 and takes 18.
    const auto data = record.subspan(block * kBlockSize,
                                     std::min(kBlockSize, record.size() - block * kBlockSize));
    const Frame header = request_frame(command, block, args);
    const Frame data_frame = make_frame(target(), command, Phase::send, data);
    std::string error;
    bool done = false;
    for (int attempt = 0; attempt < kWriteAttempts && !done; ++attempt) {
      // Each attempt starts over with the header, even if only the data frame failed, and data is
      // sent only after its header was acknowledged.
      auto step = send_acknowledged(header, pause);
      if (step) step = send_acknowledged(data_frame, pause);
      if (step) {
        done = true;
      } else if (expired()) {
        // Tested here because wait_ack can report a missing acknowledgement although the deadline
        // passed during its last poll. Once time is up, no further attempt is made.
        return no_answer();
      } else {
        error = step.error();
        sleeper_.sleep_ms(pause);
      }
    }
    if (!done) {
      return std::unexpected("write cmd " + hex2(command) + " block " + std::to_string(block) + "/" +
                             std::to_string(blocks) + ": " + error);
    }
    // Reports the number of finished blocks, so it runs from 1 to blocks; the callback may be
    // empty.
    if (on_block) on_block(block + 1, blocks);
  }
  return {};
}

}  // namespace qs::mouse
