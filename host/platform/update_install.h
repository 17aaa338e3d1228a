#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qs::platform {

// What installing an update asks of the platform.

// The kind of package this platform installs: a Debian package or an MSI.
enum class Installer { debian, msi };
Installer native_installer();

// Where an update makes its private folder: the user's own, never a shared one
// (Linux $XDG_RUNTIME_DIR, else the user's cache folder; Windows the user's
// temporary folder).
std::filesystem::path update_folder_root();

inline constexpr std::string_view kUpdateFolderPrefix = "quillspark-update-";

// A new folder "quillspark-update-XXXXXX" under `root`, its X's unforeseeable, that only
// this user may enter (Linux mode 0700; Windows the access list of the user's temporary
// folder, inherited). The error is the system's text.
std::expected<std::filesystem::path, std::string> make_private_folder(const std::filesystem::path& root);

long own_process_id();

// The update script's text (UTF-8) as its shell reads it. Linux: as is. Windows: in the
// console code page, which cmd.exe reads batch files in; a path with a character that
// code page lacks is an error rather than a script that would install from nowhere.
std::expected<std::string, std::string> update_script_bytes(std::string_view utf8_script);

// Starts the update script so that it outlives this process, and tells whether its
// elevated part runs. Linux: `/bin/sh script` in a session of its own, true once it
// prints "started" (elevation granted), false when it ends without. Windows: `cmd.exe /s /c
// ""script""` through ShellExecuteExW "runas", hidden; false when elevation is declined or
// fails. Blocks while the elevation prompt is open.
bool start_update_script(const std::filesystem::path& script);

}  // namespace qs::platform
