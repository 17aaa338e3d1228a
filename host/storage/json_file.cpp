#include "storage/json_file.h"

#include "storage/file_io.h"
#include "storage/json_text.h"

namespace qs::storage {

StoredJson read_json_file(const std::filesystem::path& path) {
  using Kind = StoredJson::Kind;
  auto text = read_bounded_file(path, kMaxJsonFileBytes);
  if (!text && text.error().missing) return {Kind::missing, nullptr, {}};
  if (!text) return {Kind::unusable, nullptr, text.error().text};
  // The parser refuses ill-formed UTF-8 as it refuses any other text that is not JSON.
  auto value = nlohmann::json::parse(*text, nullptr, false);
  if (value.is_discarded()) return {Kind::unusable, nullptr, "not JSON"};
  if (!value.is_object()) return {Kind::unusable, nullptr, "not a JSON object"};
  return {Kind::usable, std::move(value), {}};
}

std::expected<void, std::string> write_json_file(const std::filesystem::path& path,
                                                 const nlohmann::json& value) {
  auto text = to_file_text(value);
  if (!text) return std::unexpected(text.error());
  return write_file_atomically(path, *text);
}

}  // namespace qs::storage
