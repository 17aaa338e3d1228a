#pragma once

namespace qs::platform {

// The resident keeps no console window of its own: one the system opened just for it (a
// start from the Run key or a shortcut on Windows) is closed; a console it shares with a
// shell stays, as does every terminal on Linux.
void leave_own_console();

}  // namespace qs::platform
