#include "sim/factory.h"

#include "factory_state.h"
#include "sim/state_file.h"

namespace qs::sim {

Memory factory_memory() {
  // Built into the program and checked by its tests: it always reads.
  static const Memory factory = read_state(kFactoryState).value();
  return factory;
}

}  // namespace qs::sim
