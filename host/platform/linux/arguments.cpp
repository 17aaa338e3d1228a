/*
 * Copies argv without the program name; argc 0 gives an empty list.
 */
#include "platform/arguments.h"

namespace qs::platform {

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

}  // namespace qs::platform
