/*
 * Drives StdioPeer over two anonymous pipes that take the place of the process's standard streams.
 * The test writes the resident's side into one pipe, runs the message loop until the closed
 * callback ends it, then reads what the peer wrote to the other. The handles must be swapped
 * before start(), which is given callbacks but no handles.
 */
#include "platform/windows/stdio_peer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/windows/message_loop.h"

namespace qs::platform {
namespace {

using nlohmann::json;

void write_text(HANDLE pipe, const std::string& text) {
  DWORD wrote = 0;
  ASSERT_TRUE(WriteFile(pipe, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr));
  ASSERT_EQ(wrote, text.size());
}

// Peeking first means ReadFile is asked only for bytes already there; a plain read would block
// once the pipe is drained, because its write end is still open. Text after the last newline is
// ignored.
std::vector<json> lines_in(HANDLE pipe) {
  std::string text;
  DWORD ready = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr) && ready > 0) {
    std::string chunk(ready, '\0');
    DWORD got = 0;
    if (!ReadFile(pipe, chunk.data(), ready, &got, nullptr)) break;
    text.append(chunk, 0, got);
  }
  std::vector<json> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(json::parse(text.substr(start, end - start)));
  }
  return lines;
}

TEST(StdioPeerTest, CarriesTheResidentsLinesBothWaysOverTheStandardStreams) {
  HANDLE in_read, in_write, out_read, out_write;
  ASSERT_TRUE(CreatePipe(&in_read, &in_write, nullptr, 0));
  // Nothing reads this pipe until the loop has ended, so the larger buffer leaves room for
  // everything the peer writes meanwhile.
  ASSERT_TRUE(CreatePipe(&out_read, &out_write, nullptr, 1 << 16));
  SetStdHandle(STD_INPUT_HANDLE, in_read);
  SetStdHandle(STD_OUTPUT_HANDLE, out_write);
  auto executor = make_executor();
  ASSERT_TRUE(executor);

  std::vector<json> heard;
  bool closed = false;
  auto peer = StdioPeer::start(
      [&](const json& message, StdioPeer::Respond respond) {
        heard.push_back(message);
        if (message.value("do", "") == "ping") respond(json("pong"));
        if (message.value("do", "") == "fail") respond(std::unexpected("no such thing"));
      },
      [&] {
        closed = true;
        quit_message_loop(0);
      });
  ASSERT_TRUE(peer) << peer.error();
  // The requests get ids 1 and 2 in order. The input below answers only id 1, so the end of the
  // stream has to complete the second one with an error.
  StdioPeer::Answer answered, unanswered;
  (*peer)->request({{"do", "command"}, {"name", "device_status"}}, [&](StdioPeer::Answer a) { answered = a; });
  (*peer)->request({{"do", "command"}, {"name", "load_config"}}, [&](StdioPeer::Answer a) { unanswered = a; });
  // Split across writes, a line that is not JSON, then the end of the resident.
  write_text(in_write, "{\"id\": 7, \"do\": \"ping\"}\n{\"do\": \"event\"}\nnot json\n{\"re\": 1, \"o");
  // Joined with the tail of the previous write this makes {"re": 1, "ok": 42}, the answer to the
  // first request.
  write_text(in_write, "k\": 42}\n{\"id\": 8, \"do\": \"fail\"}\n");
  CloseHandle(in_write);

  EXPECT_EQ(run_message_loop(), 0);
  EXPECT_TRUE(closed);
  // Ping, event and fail reach the handler; the answer to id 1 and the line that is not JSON do
  // not.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1], json({{"do", "event"}}));
  ASSERT_TRUE(answered);
  EXPECT_EQ(*answered, json(42));
  ASSERT_FALSE(unanswered);
  EXPECT_EQ(unanswered.error(), "the resident is gone");
  const auto sent = lines_in(out_read);
  // Two requests and two replies; the handler never responds to the event.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], json({{"do", "command"}, {"name", "device_status"}, {"id", 1}}));
  EXPECT_EQ(sent[1]["id"], json(2));
  EXPECT_EQ(sent[2], json({{"re", 7}, {"ok", "pong"}}));
  EXPECT_EQ(sent[3], json({{"re", 8}, {"error", "no such thing"}}));
}

}  // namespace
}  // namespace qs::platform
