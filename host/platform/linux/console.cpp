#include "platform/console.h"

namespace qs::platform {

// A terminal is the user's own here: the resident never opens one.
void leave_own_console() {}

}  // namespace qs::platform
