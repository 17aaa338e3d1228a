#pragma once

#include <string>

namespace qs::mouse {

// hidapi reports its errors as wide strings (UTF-32 on Linux); the UI wants UTF-8.
std::string hid_text(const wchar_t* text);

}  // namespace qs::mouse
