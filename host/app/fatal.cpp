/*
 * Ends the process with a message; _Exit need not flush, so every stream is flushed first.
 */
#include "app/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace qs {

void fatal(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace qs
