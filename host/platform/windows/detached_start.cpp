#include "platform/detached_start.h"

#include <windows.h>

#include "platform/child_process.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {

// A child started without a console is away from this one's already, and outlives it.
std::expected<void, std::string> start_detached(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments, std::string_view mark) {
  // Children inherit this environment; the mark is taken back once the child has it.
  const std::wstring name = widen(mark);
  SetEnvironmentVariableW(name.c_str(), L"1");
  auto started = ChildProcess::start({.program = program, .arguments = arguments});
  SetEnvironmentVariableW(name.c_str(), nullptr);
  if (!started) return std::unexpected(started.error());
  return {};
}

bool take_mark(std::string_view mark) {
  const std::wstring name = widen(mark);
  const bool marked = GetEnvironmentVariableW(name.c_str(), nullptr, 0) != 0;
  SetEnvironmentVariableW(name.c_str(), nullptr);
  return marked;
}

}  // namespace qs::platform
