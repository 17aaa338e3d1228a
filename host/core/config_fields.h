#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// Readers of the cached configuration, which holds whatever the UI layer last saved:
// any member may be missing or of another type.

// The member `name` of `value` when `value` is an object holding one.
const nlohmann::json* config_member(const nlohmann::json& value, std::string_view name);

// The member's text, or `otherwise` when it is missing or not a text.
std::string config_text(const nlohmann::json& value, std::string_view name, std::string_view otherwise);

// `value` when it is an integer of 0 or more.
std::optional<std::uint64_t> non_negative_integer(const nlohmann::json* value);

// True only when autoSwitch.enabled is the boolean true.
bool auto_switch_enabled(const nlohmann::json& config);

}  // namespace qs
