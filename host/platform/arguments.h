#pragma once

#include <string>
#include <vector>

namespace qs::platform {

// The program's arguments after its name, as UTF-8 on Windows (read again from the
// wide command line: `argv` is in the ANSI code page there) and as given on Linux,
// where they are the system's bytes.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace qs::platform
