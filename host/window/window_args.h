#pragma once

#include <expected>
#include <string>

namespace qs::window {

// How the resident starts the window process.
struct WindowArgs {
  int channel_fd = -1;       // --channel-fd=N: the socket to the resident
  bool stdio_channel = false;  // --channel=stdio: standard input and output are the pipes to it
  unsigned idle_ms = 60000;  // --idle-ms=N: hidden this long, the process ends
  bool show = false;         // --show: the window shows at once
  bool test_saves = false;   // --test-saves: save dialogs wait for the resident's answer
  std::string lang;          // --lang=xx: the UI's language as last known
};

std::expected<WindowArgs, std::string> read_window_args(int argc, char** argv);

}  // namespace qs::window
