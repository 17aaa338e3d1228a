/*
 * Looks up members of loosely shaped JSON and checks their type before reading, so a wrong shape
 * gives a fallback instead of an exception.
 */
#include "core/config_fields.h"

namespace qs {

using nlohmann::json;

const json* config_member(const json& value, std::string_view name) {
  if (!value.is_object()) return nullptr;
  auto it = value.find(name);
  // The pointer refers into `value` and is good only while that lives unchanged.
  return it == value.end() ? nullptr : &*it;
}

std::string config_text(const json& value, std::string_view name, std::string_view otherwise) {
  const json* member = config_member(value, name);
  return member != nullptr && member->is_string() ? member->get<std::string>() : std::string(otherwise);
}

std::optional<std::uint64_t> non_negative_integer(const json* value) {
  if (value == nullptr) return std::nullopt;
  // Tested first because is_number_integer() also accepts unsigned numbers, and one above the
  // signed range would turn negative in the next check.
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  if (value->is_number_integer() && value->get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value->get<std::int64_t>());
  }
  return std::nullopt;
}

bool auto_switch_enabled(const json& config) {
  const json* auto_switch = config_member(config, "autoSwitch");
  const json* enabled = auto_switch != nullptr ? config_member(*auto_switch, "enabled") : nullptr;
  return enabled != nullptr && enabled->is_boolean() && enabled->get<bool>();
}

}  // namespace qs
