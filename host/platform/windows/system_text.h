#pragma once

#include <string>

namespace qs::platform {

// The system's message for a Win32 error code (GetLastError, LSTATUS) in the user's
// language, without its closing line break; "error <code>" when it has none.
std::string system_text(unsigned long code);

// The same for GetLastError() now.
std::string last_error_text();

}  // namespace qs::platform
