/*
 * Runs GLib's default main context, sleeping between events, until a callback calls
 * stop_event_loop().
 */
#include "platform/tests/event_loop_spin.h"

#include <glib.h>

namespace qs::platform::testing {
namespace {
bool stopped = false;
}

void run_event_loop() {
  // Cleared at the start, so an earlier stop does not end this run.
  stopped = false;
  while (!stopped) g_main_context_iteration(nullptr, TRUE);
}

void stop_event_loop() { stopped = true; }

}  // namespace qs::platform::testing
