#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace qs::update {

// A folder of this user's alone, made under `root` with a name no one can foresee,
// removed with what it holds when dropped unless kept.
class PrivateFolder {
 public:
  // The error is the system's text.
  static std::expected<PrivateFolder, std::string> create(const std::filesystem::path& root);

  PrivateFolder(PrivateFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  PrivateFolder& operator=(PrivateFolder&&) = delete;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();

  const std::filesystem::path& path() const { return path_; }
  // Someone else removes it from now on.
  void keep() { path_.clear(); }

 private:
  explicit PrivateFolder(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
};

// Removes the folders earlier installs left under `root` (the Windows script, whose lines
// are fixed, cannot remove its own); for the resident's start, before it installs anything.
void remove_earlier_update_folders(const std::filesystem::path& root);

}  // namespace qs::update
