#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <vector>

namespace qs::platform {

struct HttpsLimits {
  // Connection set-up; also the window over which the body must average
  // kMinBytesPerSecond.
  std::chrono::milliseconds timeout;
  std::size_t max_body;                // a longer body is a failure
  std::string ca_file;                 // empty: the system's authorities
  std::chrono::milliseconds deadline;  // the whole request, redirects included
};

constexpr long kMinBytesPerSecond = 1024;

struct HttpsFailure {
  std::string text;
  long status = 0;             // the HTTP status when the server answered with an error
  bool while_reading = false;  // the response had begun: reading its body failed
  bool too_large = false;      // the body went past max_body
};

// GET over HTTPS only (redirects too). An error status, a body longer than the limit,
// a trickle and a request past its deadline are failures, each with its own text.
std::expected<std::string, HttpsFailure> https_get(const std::string& url, const HttpsLimits& limits,
                                                   const std::vector<std::string>& headers = {});

}  // namespace qs::platform
