#pragma once

#include <stdexcept>

#include "core/guarded.h"

namespace qs::testing {

// Leaves `guarded` as a holder that died with the lock held would: poisoned for good.
template <class T>
void poison(Guarded<T>& guarded) {
  try {
    (void)guarded.with([](T&) { throw std::runtime_error("holder died"); });
  } catch (const std::runtime_error&) {
  }
}

}  // namespace qs::testing
