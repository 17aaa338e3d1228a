#include "storage/json_file.h"

#include "storage/file_io.h"
#include "storage/json_text.h"

namespace qs::storage {

nlohmann::json read_json_file(const std::filesystem::path& path) {
  auto text = read_file(path);
  if (!text) return nullptr;
  auto value = nlohmann::json::parse(*text, nullptr, false);
  return value.is_discarded() ? nlohmann::json() : value;
}

std::expected<void, std::string> write_json_file(const std::filesystem::path& path,
                                                 const nlohmann::json& value) {
  auto text = to_file_text(value);
  if (!text) return std::unexpected(text.error());
  return write_file_atomically(path, *text);
}

}  // namespace qs::storage
