#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <string>

#include "platform/shell.h"

namespace qs::window {

using Respond = std::function<void(std::expected<nlohmann::json, std::string>)>;

// Answers one of the resident's requests to the window (show, state, eval, event; and
// save, in test builds, through `save` when given); anything else is "unknown request".
void answer_resident(platform::Shell& shell, const nlohmann::json& message, Respond respond,
                     const std::function<nlohmann::json(const nlohmann::json& path)>& save = {});

}  // namespace qs::window
