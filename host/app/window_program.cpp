/*
 * Finds the window's program next to the running executable; if it is absent there or cannot be
 * checked, returns the build's path without testing it.
 */
#include "app/window_program.h"

#include "build_settings.h"
#include "system/own_executable.h"

namespace qs {

std::expected<std::filesystem::path, std::string> window_program() {
  auto own = system::own_executable();
  if (!own) return std::unexpected(own.error());
  const auto beside = own->parent_path() / "quillspark-window";
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return beside;
  return std::filesystem::path(build::kWindowProgram);
}

}  // namespace qs
