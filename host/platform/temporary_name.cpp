/*
 * Builds the temporary's name pattern and recognises finished names: "config.json" gives
 * "config.XXXXXX.tmp", whose stem is "config".
 */
#include "platform/temporary_name.h"

#include <cctype>

#include "core/utf8_path.h"

namespace qs::platform {

std::string temporary_template(const std::filesystem::path& path) {
  return utf8_text(path.parent_path() / path.stem()) + std::string(kUniquePart) + std::string(kTemporarySuffix);
}

bool is_temporary_name(std::string_view name, std::string_view stem) {
  const std::size_t unique = kUniquePart.size() - 1;
  // For "config" this is 6 + 1 + 6 + 4 = 17; checking it first keeps the indexing below in range.
  if (name.size() != stem.size() + 1 + unique + kTemporarySuffix.size()) return false;
  if (!name.starts_with(stem) || name[stem.size()] != '.' || !name.ends_with(kTemporarySuffix)) return false;
  for (char c : name.substr(stem.size() + 1, unique)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace qs::platform
