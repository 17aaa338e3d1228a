#pragma once

#include <string>
#include <vector>

namespace qs::platform {

// The command line that CommandLineToArgvW (and the C runtime) splits back into exactly
// `arguments`, the program's path first: nothing in them is read as a shell would.
std::wstring command_line(const std::vector<std::wstring>& arguments);

}  // namespace qs::platform
