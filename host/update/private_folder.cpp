#include "update/private_folder.h"

#include <system_error>

#include "platform/update_install.h"

namespace qs::update {

std::expected<PrivateFolder, std::string> PrivateFolder::create(const std::filesystem::path& root) {
  auto made = platform::make_private_folder(root);
  if (!made) return std::unexpected(made.error());
  return PrivateFolder(std::move(*made));
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qs::update
