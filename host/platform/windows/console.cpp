#include "platform/console.h"

#include <windows.h>

namespace qs::platform {

void leave_own_console() {
  // Alone on its console: the system made it for this start, and it would stay open as a
  // black window for as long as the resident runs.
  DWORD attached[2];
  if (GetConsoleProcessList(attached, 2) == 1) FreeConsole();
}

}  // namespace qs::platform
