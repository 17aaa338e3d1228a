/*
 * Builds the text of the scripts that replace the program once it has ended; nothing is run or
 * written here. The batch script does the waiting and installing itself, while the shell script
 * leaves both to the helper it starts through pkexec and then cleans up and restarts. Values reach
 * the shell script through quoted(), and the helper is looked up on disk at each call.
 */
#include "update/update_scripts.h"

#include <filesystem>
#include <initializer_list>

#include "update_helper_text.h"

namespace qs::update {
namespace {

std::string crlf_lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// One shell word, whatever the text holds.
std::string quoted(const std::string& text) {
  std::string word = "'";
  for (char c : text) {
    if (c == '\'') {
      // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
      // added and the word opened again: it's becomes 'it'\''s'.
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

bool installed(const std::string& helper) {
  using std::filesystem::perms;
  // With an error code status() does not throw; a missing file is simply not a regular one, and
  // the answer is false. One execute bit of any kind is enough.
  std::error_code error;
  const auto status = std::filesystem::status(helper, error);
  return std::filesystem::is_regular_file(status) &&
         (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

}  // namespace

std::string windows_update_script(const ScriptValues& v) {
  const std::string pid = std::to_string(v.pid);
  return crlf_lines({
      "@echo off",
      "set N=0",
      ":wait",
      "tasklist /FI \"PID eq " + pid + "\" /NH 2>nul | find /I \"" + v.image + "\" >nul",
      "if errorlevel 1 goto go",
      "set /a N+=1",
      "if %N% GEQ 12 goto go",
      "ping -n 2 127.0.0.1 >nul",
      "goto wait",
      ":go",
      "taskkill /F /IM \"" + v.image + "\" >nul 2>nul",
      "ping -n 2 127.0.0.1 >nul",
      "msiexec /i \"" + v.package + "\" /passive /norestart",
      "explorer.exe \"" + v.exe + "\"",
  });
}

std::string linux_update_script(const ScriptValues& v, const LinuxScriptTools& tools) {
  // After `sh -c` and its text the next word becomes $0. "install-update" fills that place, so the
  // process id is $1, the package $2 and the digest $3 on both routes.
  const std::string helper =
      installed(tools.helper) ? quoted(tools.helper) : "/bin/sh -c " + quoted(kUpdateHelperText) + " install-update";
  // The status is saved at once because rm would overwrite $?. The folder goes whatever the
  // outcome, and only a status of 0 leads on to the restart.
  return "#!/bin/sh\n"
         "# Installs the downloaded Quillspark package as administrator, then starts\n"
         "# Quillspark again as this user. Quillspark ends once the elevated part says\n"
         "# \"started\"; when elevation is declined it keeps running and nothing happens.\n" +
         quoted(tools.pkexec) + " " + helper + " " + quoted(std::to_string(v.pid)) + " " + quoted(v.package) +
         " " + quoted(v.package_sha256) + "\n" +
         "elevated=$?\n"
         "rm -rf -- " + quoted(v.folder) + "\n" +
         "[ \"$elevated\" -eq 0 ] || exit 0\n"
         "exec " + quoted(v.exe) + " </dev/null >/dev/null 2>&1\n";
}

}  // namespace qs::update
