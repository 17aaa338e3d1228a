#pragma once

#include <cstdio>
#include <filesystem>

#include "cli/cli_args.h"
#include "system/single_instance.h"

namespace qs::cli {

// Sends `call` to the running Quillspark through `instance`, first starting
// `executable` hidden when none runs, and prints the answer: the result on `out`
// (text, or JSON with --json), a failure on `err`. Returns the exit code: 0, or 1 on
// a failure. The mouse is never opened here: only the holder owns it.
int run_call(const Call& call, const system::SingleInstance& instance, const std::filesystem::path& executable,
             Lang lang, std::FILE* out, std::FILE* err);

}  // namespace qs::cli
