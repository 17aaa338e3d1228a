#pragma once

#include <optional>

namespace qs::cli {

// A sub-command on the command line is run here, against the running Quillspark: its
// exit code (2 for a usage error). Nothing when the arguments start the application.
std::optional<int> run_command_line(int argc, char** argv);

}  // namespace qs::cli
