#pragma once

#include <filesystem>

#include "platform/https_get.h"

namespace qs::update {

// https_get run by `program` (the downloader, quillspark-fetch) in a process of its own,
// so that the resident never loads the HTTPS stack and its memory. Blocks the calling
// thread until the child ends.
std::expected<std::string, platform::HttpsFailure> fetch_in_child(const std::filesystem::path& program, const std::string& url,
                                                        const platform::HttpsLimits& limits,
                                                        const std::vector<std::string>& headers);

}  // namespace qs::update
