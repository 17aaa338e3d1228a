/*
 * Provides https_get for the resident by running the companion program once per request, so
 * callers need not know that a process is involved.
 */
#include "build_settings.h"
#include "platform/own_executable.h"
#include "update/fetch_in_child.h"

namespace qs::platform {

std::expected<std::string, HttpsFailure> https_get(const std::string& url, const HttpsLimits& limits,
                                                   const std::vector<std::string>& headers) {
  return update::fetch_in_child(companion_program("quillspark-fetch", build::kHelperDir), url, limits, headers);
}

}  // namespace qs::platform
