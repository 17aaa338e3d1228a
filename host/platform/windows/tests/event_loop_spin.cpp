/*
 * Runs the shared tests' loop on Windows messages, stopping with code 0.
 */
#include "platform/tests/event_loop_spin.h"

#include "platform/windows/message_loop.h"

namespace qs::platform::testing {

void run_event_loop() { run_message_loop(); }

void stop_event_loop() { quit_message_loop(0); }

}  // namespace qs::platform::testing
