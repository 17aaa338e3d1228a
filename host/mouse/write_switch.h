#pragma once

#include <optional>
#include <string>

#include "core/shared.h"

namespace qs::mouse {

// Why a device write may not start, read from the cached configuration under its
// lock: writes need `deviceWrites` to be exactly true. Nothing when allowed.
std::optional<std::string> writes_refused(Shared& shared);

}  // namespace qs::mouse
