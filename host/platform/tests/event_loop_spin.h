#pragma once

namespace qs::platform::testing {

// Runs the event loop of this thread (made with make_executor) until stop_event_loop.
void run_event_loop();
void stop_event_loop();

}  // namespace qs::platform::testing
