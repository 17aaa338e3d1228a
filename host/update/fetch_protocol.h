#pragma once

#include <expected>
#include <string>
#include <vector>

#include "platform/https_get.h"

namespace qs::update {

// Between the resident and its downloader: the request as arguments; the body on
// standard output with exit code 0, or the failure as one JSON object with exit code 1.
std::vector<std::string> fetch_arguments(const std::string& url, const platform::HttpsLimits& limits,
                                         const std::vector<std::string>& headers);

struct FetchRequest {
  std::string url;
  platform::HttpsLimits limits{};
  std::vector<std::string> headers;
};
std::expected<FetchRequest, std::string> read_fetch_arguments(int argc, const char* const* argv);

std::string fetch_failure_text(const platform::HttpsFailure& failure);
// A failure that cannot be read (the downloader crashed) still reads as one.
platform::HttpsFailure read_fetch_failure(const std::string& text);

}  // namespace qs::update
