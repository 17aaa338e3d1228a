#include "platform/linux/autostart.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "build_settings.h"
#include "platform/data_folder.h"
#include "platform/file_io.h"
#include "platform/own_executable.h"

namespace qs::platform {
namespace {

constexpr std::string_view kAutostartDir = "autostart";
constexpr std::string_view kEntryName = "quillspark.desktop";

std::expected<void, std::string> enable(const std::filesystem::path& entry) {
  auto executable = own_executable();
  if (!executable) return std::unexpected(executable.error());
  return platform::write_file_atomically(entry, autostart_entry(*executable));
}

std::expected<void, std::string> disable(const std::filesystem::path& entry) {
  if (::unlink(entry.c_str()) != 0 && errno != ENOENT) {
    return std::unexpected(std::system_category().message(errno));
  }
  return {};
}

}  // namespace

std::string string_value(std::string_view text) {
  std::string value;
  for (char c : text) {
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\t': value += "\\t"; break;
      case '\r': value += "\\r"; break;
      default: value += c;
    }
  }
  return value;
}

std::string exec_argument(std::string_view argument) {
  // Quoting rules of the Exec key: inside double quotes, " ` $ and \ take a
  // backslash; % is doubled so it is not read as a field code.
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // Exec is also a string value, whose escapes are undone before the quoting is read.
  return string_value(quoted);
}

std::string autostart_entry(const std::filesystem::path& executable) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Quillspark\n"
         "Icon=" + std::string(build::kAppIdentifier) + "\n"
         // Once the program is uninstalled the session skips the entry.
         "TryExec=" + string_value(executable.string()) + "\n"
         "Exec=" + exec_argument(executable.string()) + " --hidden\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::expected<void, std::string> set_autostart(bool enabled) {
  auto dir = platform::config_subdir(kAutostartDir);
  if (!dir) return std::unexpected(dir.error());
  const auto entry = *dir / kEntryName;
  return enabled ? enable(entry) : disable(entry);
}

bool get_autostart() {
  auto base = platform::user_config_dir();
  return base && platform::read_file(*base / kAutostartDir / kEntryName).has_value();
}

}  // namespace qs::platform
