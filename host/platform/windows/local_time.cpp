/*
 * Converts a time stamp to calendar fields in local time.
 */
#include "platform/local_time.h"

namespace qs::platform {

std::tm local_time(std::time_t at) {
  std::tm local{};
  ::localtime_s(&local, &at);
  return local;
}

}  // namespace qs::platform
