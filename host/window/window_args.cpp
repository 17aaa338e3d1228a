/*
 * Reads the arguments in one pass over the defaults, stopping at the first bad value. Unknown
 * arguments are ignored, and a repeated one overwrites the earlier value.
 */
#include "window/window_args.h"

#include <string_view>

#include "core/whole_number.h"

namespace qs::window {

std::expected<WindowArgs, std::string> read_window_args(int argc, char** argv) {
  WindowArgs args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--channel-fd=")) {
      // 13 is the length of the prefix, so "--channel-fd=3" leaves "3"; the offsets below follow
      // their prefixes likewise.
      if (!read_whole_number(arg.substr(13), args.channel_fd)) return std::unexpected("bad " + std::string(arg));
    } else if (arg.starts_with("--channel=")) {
      if (arg != "--channel=stdio") return std::unexpected("bad " + std::string(arg));
      args.stdio_channel = true;
    } else if (arg.starts_with("--idle-ms=")) {
      if (!read_whole_number(arg.substr(10), args.idle_ms)) return std::unexpected("bad " + std::string(arg));
    } else if (arg == "--show") {
      args.show = true;
    } else if (arg == "--test-saves") {
      args.test_saves = true;
    } else if (arg.starts_with("--lang=")) {
      args.lang = arg.substr(7);
    }
  }
  // Checked after the loop so that argument order does not matter; -1 means no descriptor was
  // given.
  if (args.channel_fd < 0 && !args.stdio_channel) {
    return std::unexpected("started without its resident (--channel-fd or --channel=stdio)");
  }
  return args;
}

}  // namespace qs::window
