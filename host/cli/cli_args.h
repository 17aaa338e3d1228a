#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/cli_text.h"

namespace qs::cli {

// A sub-command for the running Quillspark: the request it sends ({"cmd": name and the
// command's own members}) and how its answer is printed.
struct Call {
  nlohmann::json request;
  bool json_output = false;
};

// The arguments after the program's name. Nothing when they start the application
// (no sub-command, at most "--hidden"), a call, or a usage error
// in `lang`. Relative file names are resolved against `cwd`, since the holder may run
// elsewhere.
std::expected<std::optional<Call>, std::string> parse_arguments(std::span<const std::string_view> args, Lang lang,
                                                                 const std::filesystem::path& cwd);

// The profile slots the mouse has.
inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 5;

}  // namespace qs::cli
