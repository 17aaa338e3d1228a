/*
 * Turns a JSON value into indented text by walking it recursively, with all levels appending to
 * one string. Non-integer numbers are laid out by float_text, while strings and the remaining
 * scalars go through the JSON library. Text that is not valid UTF-8 makes the library throw from
 * any depth; to_file_text catches that at the top and drops the partial output.
 */
#include "storage/json_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace qs::storage {
namespace {

using nlohmann::json;

// Escapes as JSON requires and nothing more; throws json::type_error on invalid UTF-8.
std::string quoted(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::strict);
}

// The depth is that of the value itself, and the caller has already written the indentation before
// it. In {"a": [1]} the array has depth 1, so its 1 is indented by four spaces and its closing
// bracket by two.
void append(std::string& out, const json& value, std::size_t depth) {
  switch (value.type()) {
    case json::value_t::object:
    case json::value_t::array: {
      const bool is_object = value.is_object();
      if (value.empty()) {
        out += is_object ? "{}" : "[]";
        return;
      }
      out += is_object ? "{\n" : "[\n";
      const std::string inner(2 * (depth + 1), ' ');
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        // Writing the separator before each element but the first avoids a trailing comma, which
        // JSON forbids.
        out += first ? "" : ",\n";
        first = false;
        out += inner;
        if (is_object) out += quoted(it.key()) + ": ";
        append(out, *it, depth + 1);
      }
      out += "\n" + std::string(2 * depth, ' ') + (is_object ? "}" : "]");
      return;
    }
    case json::value_t::string:
      out += quoted(value.get_ref<const std::string&>());
      return;
    case json::value_t::number_float:
      out += float_text(value.get<double>());
      return;
    default:  // null, booleans, integers
      out += value.dump();
      return;
  }
}

}  // namespace

std::string float_text(double value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(value)) return "null";
  // The shortest digits that read back to the same double, in scientific form.
  char buffer[32];
  // The longest result has 24 characters (sign, 17 digits, point, "e-308"), so the buffer always
  // suffices.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  std::string out;
  if (scientific.front() == '-') {
    out = "-";
    scientific.remove_prefix(1);
  }
  const auto e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  auto exponent_text = scientific.substr(e + 1);
  // std::from_chars does not accept a leading plus and would leave the exponent at 0.
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  // The decimal point sits `point` digits from the start of `digits`.
  const int length = static_cast<int>(digits.size());
  const int point = exponent + 1;
  // 100.0 arrives as digits "1" with exponent 2, so point is 3: two zeros are added, then ".0" to
  // keep it a non-integer.
  if (length <= point && point <= 16) {
    out += digits + std::string(static_cast<std::size_t>(point - length), '0') + ".0";
  } else if (0 < point && point <= 16) {
    // 12.5 has digits "125" and point 2, so the split falls after "12".
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  } else if (-5 < point && point <= 0) {
    // 0.05 has digits "5" and point -1, which puts one zero between "0." and the digits.
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else {
    // Very large and very small values keep an exponent: 1e-7 has point -6, and point - 1 restores
    // the -7. The exponent alone makes the number read back as a non-integer, so a single digit
    // needs no fraction.
    out += digits.substr(0, 1);
    if (length > 1) out += "." + digits.substr(1);
    out += "e" + std::to_string(point - 1);
  }
  return out;
}

std::expected<std::string, std::string> to_file_text(const nlohmann::json& value) {
  std::string out;
  try {
    append(out, value, 0);
  } catch (const json::type_error&) {
    return std::unexpected(std::string("cannot save text that is not valid UTF-8"));
  }
  return out;
}

}  // namespace qs::storage
