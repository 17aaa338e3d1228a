/*
 * Lists the icon folders to search and picks the first that holds the application's scalable icon.
 * The order of the list decides which copy wins when several folders have one.
 */
#include "platform/linux/icon_theme.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

#include "platform/own_executable.h"

namespace qs::platform {

std::vector<std::string> icon_theme_roots() {
  std::vector<std::string> roots;
  if (auto exe = platform::own_executable()) {
    // Goes up from the program's folder: /usr/bin/app gives /usr/share/icons.
    roots.push_back((exe->parent_path().parent_path() / "share" / "icons").string());
  }
  roots.push_back(std::string(g_get_user_data_dir()) + "/icons");
  for (const char* const* dir = g_get_system_data_dirs(); *dir != nullptr; ++dir) {
    roots.push_back(std::string(*dir) + "/icons");
  }
  return roots;
}

std::expected<std::string, std::string> find_icon_theme(const std::vector<std::string>& roots) {
  const std::string icon = std::string("hicolor/scalable/apps/") + kIconName + ".svg";
  for (const std::string& root : roots) {
    std::error_code error;
    // With the error code passed in, a missing or unreadable root counts as not having the icon
    // instead of throwing.
    if (std::filesystem::is_regular_file(std::filesystem::path(root) / icon, error)) return root;
  }
  return std::unexpected("default icon");
}

}  // namespace qs::platform
