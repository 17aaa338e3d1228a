// Stands in for the installed program in the tests: once it reads a line, it writes
// the autostart entry as the program does at every start of its UI.
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/autostart.h"

int main() {
  std::string line;
  std::getline(std::cin, line);
  if (auto written = qs::platform::set_autostart(true); !written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
