#pragma once

#include <string>
#include <string_view>

namespace qs::platform {

// UTF-8, the host's text everywhere, to the UTF-16 of Windows' W functions and back.
// Invalid sequences become U+FFFD either way, so a name never makes a call fail.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace qs::platform
