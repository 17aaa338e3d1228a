#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace qs::platform {

// The system call that hands a link to the user's default browser, as failure texts
// name it: "ShellExecute" on Windows, "g_app_info_launch_default_for_uri" on Linux.
extern const std::string_view kLinkOpenerName;

// Hands `uri` to the default handler for its scheme without waiting for it and never
// through a shell; the error is the system's number for the failure (ShellExecuteW's
// result, the GError's code). Callers apply the link policy first. Event loop only.
std::expected<void, int> open_link(const std::string& uri);

}  // namespace qs::platform
