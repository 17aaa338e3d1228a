#pragma once

#include "platform/shell.h"

namespace qs {

class AppContext;

// Test builds only: when QUILLSPARK_TEST_CONTROL names a socket path, full-stack tests
// connect there to query the main window and run scripts in the UI. One JSON request
// per line, one JSON reply per line ({"ok": value} or {"error": text}):
//   {"window": true}           the main window's state
//   {"eval": "<body>"}         the result of an async function body run in the UI
//   {"save": "<path>" | null}  answers the save dialog waiting (test_save_chooser) with
//                              that path, or cancels it; the reply is the name it
//                              suggested, or null when no dialog was waiting
void start_test_control(AppContext& app, platform::Shell& shell);

// Whether QUILLSPARK_TEST_CONTROL is set.
bool test_control_requested();

// The save dialog under test control: it waits, as a user would, until a "save" request
// answers it.
platform::SaveChooser test_save_chooser();

}  // namespace qs
