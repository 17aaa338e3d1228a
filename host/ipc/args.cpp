/*
 * Turns a request's JSON into typed arguments before a command runs. Args::decode walks the
 * declarations, finds each member by name and has convert check it and store it as the variant
 * alternative that the accessor for that type reads. The first missing or mistyped argument ends
 * decoding with an error text naming it and the command.
 */
#include "ipc/args.h"

namespace qs::ipc {

using nlohmann::json;
namespace {

const char* describe(ArgType type) {
  switch (type) {
    case ArgType::text: return "a text";
    case ArgType::boolean: return "a boolean";
    case ArgType::integer: return "an integer";
    case ArgType::byte: return "a byte (an integer from 0 to 255)";
    case ArgType::bytes: return "an array of bytes (integers from 0 to 255)";
    case ArgType::object: return "an object";
    case ArgType::any: return "a JSON value";
  }
  return "a value";
}

bool is_byte(const json& v) {
  // Unsigned values are compared as such: read as signed, one above INT64_MAX would turn negative.
  // Numbers with a fraction part, even 4.0, are floats to the library and refused.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= 255;
  if (v.is_number_integer()) {
    auto n = v.get<std::int64_t>();
    return n >= 0 && n <= 255;
  }
  return false;
}

std::expected<Args::Value, std::monostate> convert(ArgType type, const json& v) {
  switch (type) {
    case ArgType::text:
      if (v.is_string()) return v.get<std::string>();
      break;
    case ArgType::boolean:
      if (v.is_boolean()) return v.get<bool>();
      break;
    case ArgType::integer:
      // Has to come first, because is_number_integer() is true for unsigned values too: 2^63 would
      // pass it and come out as -2^63.
      if (v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX) break;
      if (v.is_number_integer()) return v.get<std::int64_t>();
      break;
    case ArgType::byte:
      if (is_byte(v)) return static_cast<std::uint8_t>(v.get<std::int64_t>());
      break;
    case ArgType::bytes: {
      if (!v.is_array()) break;
      std::vector<std::uint8_t> out;
      out.reserve(v.size());
      for (const auto& e : v) {
        // One bad element refuses the whole array; nothing is cut to fit or skipped.
        if (!is_byte(e)) return std::unexpected(std::monostate{});
        out.push_back(static_cast<std::uint8_t>(e.get<std::int64_t>()));
      }
      return out;
    }
    case ArgType::object:
      if (v.is_object()) return v;
      break;
    case ArgType::any:
      // A null that is present is accepted here, while an absent member is refused in decode.
      return v;
  }
  return std::unexpected(std::monostate{});
}

}  // namespace

std::expected<Args, std::string> Args::decode(std::string_view command,
                                               const std::vector<ArgSpec>& declarations,
                                               const json& request) {
  Args args;
  // Members nobody declared are ignored, and with several faults the first in declaration order is
  // reported.
  for (const auto& declared : declarations) {
    const json* value = nullptr;
    // A request that is no object counts as having no members, so it still suits a command without
    // arguments.
    if (request.is_object()) {
      auto it = request.find(declared.name);
      if (it != request.end()) value = &*it;
    }
    if (value == nullptr) {
      return std::unexpected(
          "command " + std::string(command) + " is missing its argument `" + declared.name + "`");
    }
    auto converted = convert(declared.type, *value);
    if (!converted) {
      return std::unexpected("invalid argument `" + declared.name + "` for command " +
                                         std::string(command) + ": expected " +
                                         describe(declared.type));
    }
    args.values_.emplace(declared.name, std::move(*converted));
  }
  return args;
}

}  // namespace qs::ipc
