#include "storage/own_files.h"

#include "platform/data_folder.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;

// The same file or folder, by identity: false when either cannot be looked at.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

}  // namespace

bool is_data_file(const fs::path& target) {
  const auto dir = platform::data_dir();
  std::error_code error;
  if (!dir || !fs::exists(*dir, error)) return false;
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (same_file(parent, *dir)) return true;
  if (!fs::exists(target, error)) return false;
  for (const auto& entry : fs::directory_iterator(*dir, error)) {
    if (same_file(entry.path(), target)) return true;
  }
  return false;
}

}  // namespace qs::storage
