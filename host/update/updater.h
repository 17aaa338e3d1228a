#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "update/package_format.h"
#include "update/update_settings.h"

namespace qs::update {

// What installing touches outside this module; tests put doubles in.
struct InstallEnv {
  // Where each install makes its private folder for the package and the script.
  std::filesystem::path folder_root;
  // Full path of the running executable, or the system's error text.
  std::function<std::expected<std::filesystem::path, std::string>()> own_executable;
  long pid = 0;
  // Starts the script with elevation; false when the user declined or it failed.
  std::function<bool(const std::filesystem::path& script)> start_elevated;
  // Ends the program with exit code 0.
  std::function<void()> exit_now;
};

// Writes the checked package and its script into `folder` (the install's private one)
// and gives the script's path.
std::expected<std::filesystem::path, std::string> write_package_and_script(const std::filesystem::path& folder,
                                                                          std::string_view package,
                                                                          const PackageFormat& format,
                                                                          const InstallEnv& env);

class Updater {
 public:
  Updater(UpdateSettings settings, const PackageFormat& format, InstallEnv env)
      : settings_(std::move(settings)), format_(format), env_(std::move(env)) {}

  // The update host's version document, read as `check_update` answers.
  std::expected<nlohmann::json, std::string> check() const;

  // Downloads and checks the package and its signature, writes it with its script
  // into a private folder, starts the script elevated and ends the program; the
  // Linux script removes the folder once done (the Windows one, whose lines are fixed,
  // leaves it in the user's temporary folder). Returns only on failure, with nothing started
  // and the folder removed.
  std::expected<void, std::string> install(std::string_view url) const;

 private:
  std::expected<std::string, std::string> download_signed(const std::string& url) const;

  UpdateSettings settings_;
  const PackageFormat& format_;
  InstallEnv env_;
};

}  // namespace qs::update
