/*
 * Looks for one program name in a listing by exact comparison, so the constant has to be in the
 * listing's lower-case form.
 */
#include "procwatch/maker_program.h"

#include <algorithm>
#include <string_view>

namespace qs::procwatch {

constexpr std::string_view kMakerProgramExe = "turtle beach swarm ii.exe";

bool maker_program_running(std::span<const RunningProgram> programs) {
  return std::ranges::any_of(programs, [](const RunningProgram& p) { return p.exe == kMakerProgramExe; });
}

}  // namespace qs::procwatch
