#include "platform/https_texts.h"

#include "platform/https_get.h"

namespace qs::platform {
namespace {

// "30 minutes", "45 seconds", "300 ms": the largest whole unit.
std::string duration_text(std::chrono::milliseconds span) {
  const auto ms = span.count();
  if (ms % 60'000 == 0) return std::to_string(ms / 60'000) + (ms == 60'000 ? " minute" : " minutes");
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
  return std::to_string(ms) + " ms";
}

// "256 MiB", "4 KiB", "100 bytes": the largest whole unit.
std::string size_text(std::size_t bytes) {
  if (bytes != 0 && bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes != 0 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string too_large_text(std::size_t max_body) { return "too large (over " + size_text(max_body) + ")"; }

std::string deadline_text(std::chrono::milliseconds deadline) {
  return "timed out: no complete answer within " + duration_text(deadline);
}

// libcurl's words, which the Linux side reports as they are.
std::string error_status_text(long status) { return "The requested URL returned error: " + std::to_string(status); }

std::string too_slow_text(long seconds) {
  return "Operation too slow. Less than " + std::to_string(kMinBytesPerSecond) + " bytes/sec transferred the last " +
         std::to_string(seconds) + " seconds";
}

}  // namespace qs::platform
