#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qs::ipc {

enum class ArgType { text, boolean, integer, byte, bytes, object, any };

struct ArgSpec {
  std::string name;
  ArgType type;
};

// A command's arguments, decoded and checked against its declared types before the
// command runs, so the accessors below cannot fail for a declared name.
class Args {
 public:
  using Value = std::variant<std::string, bool, std::int64_t, std::uint8_t,
                             std::vector<std::uint8_t>, nlohmann::json>;

  static std::expected<Args, std::string> decode(std::string_view command,
                                                 const std::vector<ArgSpec>& declarations,
                                                 const nlohmann::json& request);

  const std::string& text(std::string_view name) const { return get<std::string>(name); }
  bool boolean(std::string_view name) const { return get<bool>(name); }
  std::int64_t integer(std::string_view name) const { return get<std::int64_t>(name); }
  std::uint8_t byte(std::string_view name) const { return get<std::uint8_t>(name); }
  const std::vector<std::uint8_t>& bytes(std::string_view name) const {
    return get<std::vector<std::uint8_t>>(name);
  }
  // object and any arguments
  const nlohmann::json& value(std::string_view name) const { return get<nlohmann::json>(name); }

 private:
  template <class T>
  const T& get(std::string_view name) const {
    return std::get<T>(values_.find(name)->second);
  }

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace qs::ipc
