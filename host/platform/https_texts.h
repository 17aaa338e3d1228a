#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace qs::platform {

// The failure texts of https_get that every platform's side words alike.
std::string too_large_text(std::size_t max_body);
std::string deadline_text(std::chrono::milliseconds deadline);
std::string error_status_text(long status);
std::string too_slow_text(long seconds);

}  // namespace qs::platform
