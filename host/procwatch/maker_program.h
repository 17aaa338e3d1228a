#pragma once

#include <span>

#include "procwatch/process_watch.h"

namespace qs::procwatch {

// Whether the mouse maker's own configuration program is among `programs`: it fights
// over the mouse and may change it behind our back.
bool maker_program_running(std::span<const RunningProgram> programs);

}  // namespace qs::procwatch
