/*
 * Makes and deletes the folders installs work in. An empty path means nothing to delete: moving
 * from a folder and keep() both leave that state, which the destructor honours.
 */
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

void remove_earlier_update_folders(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    // Separate from `error`, so one entry that cannot be removed does not end the walk. A link is
    // not followed and therefore not taken for a folder.
    std::error_code ignored;
    if (fs::is_directory(it->symlink_status(ignored)) &&
        it->path().filename().string().starts_with(platform::kUpdateFolderPrefix)) {
      fs::remove_all(it->path(), ignored);
    }
  }
}

}  // namespace qs::update
