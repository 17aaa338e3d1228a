#pragma once

#include <windows.h>

#include <string>

namespace qs::platform {

// The SID of the user a token (this process's when null) runs as, in its "S-1-5-…"
// text form; empty when it cannot be read.
std::wstring user_sid_text(HANDLE token = nullptr);

// The same for the process behind `process_id`, empty when it may not be queried.
std::wstring process_user_sid(DWORD process_id);

}  // namespace qs::platform
