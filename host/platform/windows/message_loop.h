#pragma once

namespace qs::platform {

// The Win32 message loop of the thread that called make_executor: the host's event loop.
// Runs until quit_message_loop and returns its code.
int run_message_loop();

// Ends run_message_loop with `code`; from any thread.
void quit_message_loop(int code);

}  // namespace qs::platform
