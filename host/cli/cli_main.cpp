/*
 * Runs a sub-command from parsing to exit code, or returns nothing so that the application starts.
 * Usage errors end with code 2 before any instance is contacted.
 */
#include "cli/cli_main.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "build_settings.h"
#include "cli/cli_client.h"
#include "cli/cli_usage.h"
#include "platform/own_executable.h"
#include "platform/single_instance.h"

namespace qs::cli {

std::optional<int> run_command_line(int argc, char** argv) {
  const Lang lang = environment_language();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // With an error code, an unavailable current directory gives an empty path instead of an
  // exception.
  std::error_code no_cwd;
  const auto cwd = std::filesystem::current_path(no_cwd);
  auto call = parse_arguments(args, lang, cwd);
  if (!call) {
    std::fprintf(stderr, "quillspark: %s\n%s%s", call.error().c_str(), usage_synopsis(lang).data(),
                 say(lang, "Try “quillspark --help”.\n", "Essayez « quillspark --help ».\n").c_str());
    return 2;
  }
  if (!*call) return std::nullopt;
  const platform::SingleInstance instance(build::kAppIdentifier);
  // Only needed to start Quillspark; a failure shows there.
  const auto executable = platform::own_executable().value_or(std::filesystem::path(argv[0]));
  const int code = run_call(**call, instance, executable, lang, stdout, stderr);
  // Output is buffered, so a full disk may only show at the flush; a command whose answer was lost
  // must not return 0.
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  return written ? code : 1;
}

}  // namespace qs::cli
