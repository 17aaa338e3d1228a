#pragma once

namespace qs {

class AppContext;
namespace platform {
class Shell;
}

// Test builds only: when QUILLSPARK_TEST_CONTROL names a socket path, full-stack tests
// connect there to query the main window and run scripts in the UI. One JSON request
// per line ({"window": true} or {"eval": "<async function body>"}), one JSON reply per
// line ({"ok": value} or {"error": text}).
void start_test_control(AppContext& app, platform::Shell& shell);

}  // namespace qs
