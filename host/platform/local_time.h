#pragma once

#include <ctime>

namespace qs::platform {

// The calendar time of `at` in the user's time zone (TZ where it is set); any thread.
std::tm local_time(std::time_t at);

}  // namespace qs::platform
