#pragma once

#include <cstdio>
#include <optional>

namespace qs {

// Answers --version and --help on `out`, in the user's language, without opening a
// window or touching the mouse: the exit code, or nothing when the program should
// start. Other arguments are the application's ("--hidden").
std::optional<int> answer_command_line(int argc, char** argv, std::FILE* out);

}  // namespace qs
