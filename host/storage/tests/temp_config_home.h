#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/tests/temp_dir.h"

namespace qs::storage::testing {

// Points $XDG_CONFIG_HOME at a fresh temporary directory for the lifetime of the
// object, so tests never touch the real home.
class TempConfigHome {
 public:
  TempConfigHome() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous_ = old;
    ::setenv("XDG_CONFIG_HOME", config_home().c_str(), 1);
  }
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;
  ~TempConfigHome() {
    if (previous_) {
      ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

  // A scratch directory; $XDG_CONFIG_HOME is its "config" child, not created yet.
  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path config_home() const { return root() / "config"; }

 private:
  qs::testing::TempDir root_;
  std::optional<std::string> previous_;
};

}  // namespace qs::storage::testing
