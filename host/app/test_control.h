#pragma once

namespace qs {

class AppContext;
class WindowProcess;
namespace ipc {
class Registry;
}

// Test builds only: when QUILLSPARK_TEST_CONTROL names a socket path, full-stack tests
// connect there to query the main window and run scripts in the UI. One JSON request
// per line, one JSON reply per line ({"ok": value} or {"error": text}):
//   {"window": true}           the main window's state, with "process": the window
//                              process's pid, null when none runs
//   {"eval": "<body>"}         the result of an async function body run in the UI (a
//                              hidden window starts when none runs)
//   {"mouse": true}            the emulated mouse's counters: "frames" sent to it so
//                              far, "tableFrames" among them carried a button table
//   {"replug": true}           the emulated mouse unplugged and plugged back in
//   {"command": "<name>"}      the reply of the resident's command of that name, run
//                              without arguments and without any window
//   {"save": "<path>" | null}  answers the save dialog waiting in the window with that
//                              path, or cancels it; the reply is the name it suggested,
//                              or null when no dialog was waiting
void start_test_control(AppContext& app, WindowProcess& window, const ipc::Registry& registry);

// Whether QUILLSPARK_TEST_CONTROL is set.
bool test_control_requested();

}  // namespace qs
