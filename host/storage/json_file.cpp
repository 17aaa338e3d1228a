#include "storage/json_file.h"

#include <system_error>

#include "platform/file_io.h"
#include "storage/json_text.h"

namespace qs::storage {
namespace {

// Where a chain of symbolic links from `path` ends (the path itself when it is no link),
// whether or not a file is there yet. Past the kernel's own bound the chain is a loop:
// the link reached is replaced then, as a file would be.
std::filesystem::path through_links(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code not_a_link;
    auto target = std::filesystem::read_symlink(path, not_a_link);
    if (not_a_link) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

}  // namespace

StoredJson read_json_file(const std::filesystem::path& path) {
  using Kind = StoredJson::Kind;
  auto text = platform::read_bounded_file(path, kConfigLimits.max_bytes);
  if (!text && text.error().missing) return {Kind::missing, nullptr, {}};
  if (!text) return {Kind::unusable, nullptr, text.error().text};
  // The parser refuses ill-formed UTF-8 as it refuses any other text that is not JSON.
  auto value = parse_within(*text, kConfigLimits);
  if (!value) return {Kind::unusable, nullptr, value.error()};
  if (!value->is_object()) return {Kind::unusable, nullptr, "not a JSON object"};
  return {Kind::usable, std::move(*value), {}};
}

std::expected<nlohmann::json, ImportProblem> read_import_file(const std::filesystem::path& path) {
  auto text = platform::read_bounded_file(path, kConfigLimits.max_bytes);
  if (!text && text.error().too_large) return std::unexpected(ImportProblem{false, too_large_text(kConfigLimits)});
  if (!text) return std::unexpected(ImportProblem{true, text.error().text});
  auto value = parse_within(*text, kConfigLimits);
  if (!value) return std::unexpected(ImportProblem{false, value.error()});
  return std::move(*value);
}

std::expected<void, std::string> write_json_file(const std::filesystem::path& path,
                                                 const nlohmann::json& value) {
  if (deeper_than(value, kConfigLimits.max_depth)) return std::unexpected(too_deep_text(kConfigLimits));
  auto text = to_file_text(value);
  if (!text) return std::unexpected(text.error());
  if (text->size() > kConfigLimits.max_bytes) return std::unexpected(too_large_text(kConfigLimits));
  return platform::write_file_atomically(through_links(path), *text);
}

}  // namespace qs::storage
