#pragma once

#include "sim/memory.h"

namespace qs::sim {

// The content of a mouse fresh from the factory, with its three demo macros.
Memory factory_memory();

}  // namespace qs::sim
