#pragma once

#include <cstdio>
#include <filesystem>

#include "cli/cli_args.h"
#include "platform/single_instance.h"

namespace qs::cli {

// Set in the environment of a Quillspark the command line starts. Several commands at
// once may each start one: those that find another already holding the instance end
// quietly instead of asking it to show its window.
inline constexpr const char* kStartedForCommandVariable = "QUILLSPARK_STARTED_FOR_COMMAND";

// Whether this process was started so, forgetting the mark so that nothing it starts
// inherits it.
bool take_started_for_command();

// Sends `call` to the running Quillspark through `instance`, first starting
// `executable` hidden when none runs, and prints the answer: the result on `out`
// (text, or JSON with --json), a failure on `err`. Returns the exit code: 0, or 1 on
// a failure. The mouse is never opened here: only the holder owns it.
int run_call(const Call& call, const platform::SingleInstance& instance, const std::filesystem::path& executable,
             Lang lang, std::FILE* out, std::FILE* err);

}  // namespace qs::cli
