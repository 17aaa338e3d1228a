#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qs::testing {

// A fresh directory of this user's alone under the system's temporary folder, removed
// with its content.
class TempDir {
 public:
  TempDir() {
    std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      auto candidate = std::filesystem::temp_directory_path() / ("qs-test-" + std::to_string(random()));
      // Never one that exists already: its owner could be anybody.
      if (std::filesystem::create_directory(candidate)) path_ = std::move(candidate);
    }
    if (path_.empty()) throw std::runtime_error("no fresh temporary folder");
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace qs::testing
