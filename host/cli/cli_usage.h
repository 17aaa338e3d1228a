#pragma once

#include <string_view>

#include "cli/cli_text.h"

namespace qs::cli {

// The two "Usage" lines: the start of --help, and what a usage error shows.
std::string_view usage_synopsis(Lang lang);

}  // namespace qs::cli
