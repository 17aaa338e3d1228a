#pragma once

#include <filesystem>

namespace qs::storage {

// Whether writing `target` would put a file into the data directory, or land on one of its
// files under another name (a link elsewhere): those files are the program's own, never
// the user's to overwrite. Compared by file identity, so that no spelling of the path
// (a symlinked folder, "..") gets around it.
bool is_data_file(const std::filesystem::path& target);

}  // namespace qs::storage
