#include "update/private_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace qs::update {

std::expected<PrivateFolder, std::string> PrivateFolder::create(const std::filesystem::path& root) {
  std::string pattern = (root / "quillspark-update-XXXXXX").string();
  // mkdtemp makes it 0700 under a fresh random name, so nothing planted can be in the way.
  if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(std::string(std::strerror(errno)));
  return PrivateFolder(std::filesystem::path(pattern));
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qs::update
