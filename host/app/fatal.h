#pragma once

#include <string_view>

namespace qs {

// How the host ends when it cannot go on: `message` on its own line on stderr, then
// exit code 1 at once. Detached threads may still use what lives on start-up's stack,
// so nothing is unwound or destroyed under them.
[[noreturn]] void fatal(std::string_view message);

}  // namespace qs
