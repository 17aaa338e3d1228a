#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <string>
#include <string_view>

#include "update/package_format.h"

namespace qs::update {

// The check's answer from the version document: `version`, `msi` (the package URL
// for this build's format, whatever the member it came from), `notes`, `released`
// and `current`, the running version.
std::expected<nlohmann::json, std::string> read_version_document(std::string_view body,
                                                                 std::string_view base,
                                                                 const PackageFormat& format);

}  // namespace qs::update
