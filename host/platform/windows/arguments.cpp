/*
 * Rebuilds the program's arguments from the wide command line rather than from argv, without the
 * program's name; the list is empty when splitting fails.
 */
#include "platform/arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace qs::platform {

std::vector<std::string> program_arguments(int, char**) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words != nullptr && i < count; ++i) arguments.push_back(narrow(words[i]));
  LocalFree(words);
  return arguments;
}

}  // namespace qs::platform
