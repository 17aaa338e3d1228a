#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <vector>

namespace qs::update {

struct HttpsLimits {
  std::chrono::milliseconds timeout;  // connection set-up, and any silence while reading
  std::size_t max_body;               // a longer body is cut here
  std::string ca_file;                // empty: the system's authorities
};

struct HttpsFailure {
  std::string text;
  long status = 0;             // the HTTP status when the server answered with an error
  bool while_reading = false;  // the response had begun: reading its body failed
};

// GET over HTTPS only (redirects too). An error status is a failure; a body longer
// than the limit is cut there and returned.
std::expected<std::string, HttpsFailure> https_get(const std::string& url, const HttpsLimits& limits,
                                                   const std::vector<std::string>& headers = {});

}  // namespace qs::update
