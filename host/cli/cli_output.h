#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "cli/cli_text.h"

namespace qs::cli {

// What a successful call prints for people: `result` is the holder's answer to
// `request`. Empty when there is nothing to say (show).
std::string describe_result(const nlohmann::json& request, const nlohmann::json& result, Lang lang);

}  // namespace qs::cli
