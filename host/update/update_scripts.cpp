#include "update/update_scripts.h"

#include <initializer_list>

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
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

// Runs as root with the values as arguments, so nothing in it depends on the user's
// files but the package, which is copied away and checked against its digest first.
// Prints "started" before anything else; the program ends when it reads it.
constexpr const char* kElevatedPart =
    "echo started\n"
    "exec </dev/null >/dev/null 2>&1\n"
    "pid=$1 exe=$2 deb=$3 sum=$4 installer=$5\n"
    "n=0\n"
    "while [ \"$(readlink \"/proc/$pid/exe\")\" = \"$exe\" ]; do\n"
    "  n=$((n + 1))\n"
    "  if [ \"$n\" -ge 12 ]; then kill -KILL \"$pid\"; sleep 1; break; fi\n"
    "  sleep 1\n"
    "done\n"
    "dir=$(mktemp -d) || exit 0\n"
    "cp -- \"$deb\" \"$dir/update.deb\" &&\n"
    "  [ \"$(sha256sum \"$dir/update.deb\" | cut -c1-64)\" = \"$sum\" ] &&\n"
    "  DEBIAN_FRONTEND=noninteractive \"$installer\" install -y"
    " -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \"$dir/update.deb\"\n"
    "rm -rf -- \"$dir\"\n"
    "exit 0\n";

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
  return "#!/bin/sh\n"
         "# Installs the downloaded Quillspark package as administrator, then starts\n"
         "# Quillspark again as this user. Quillspark ends once the elevated part says\n"
         "# \"started\"; when elevation is declined it keeps running and nothing happens.\n" +
         quoted(tools.pkexec) + " /bin/sh -c " + quoted(kElevatedPart) + " quillspark-update " +
         quoted(std::to_string(v.pid)) + " " + quoted(v.exe) + " " + quoted(v.package) + " " +
         quoted(v.package_sha256) + " " + quoted(tools.installer) + " || exit 0\n" +
         "exec " + quoted(v.exe) + " </dev/null >/dev/null 2>&1\n";
}

}  // namespace qs::update
