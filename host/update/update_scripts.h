#pragma once

#include <string>

namespace qs::update {

// What the update script needs to know about the running program and the package.
struct ScriptValues {
  long pid = 0;
  std::string image;           // file name of the running executable
  std::string exe;             // its full path
  std::string package;         // full path of the downloaded package
  std::string package_sha256;  // hex digest of the checked package
};

// Batch script for a Windows build, lines ended by CR LF: waits for the program to
// end, installs the MSI package and starts the program again.
std::string windows_update_script(const ScriptValues& values);

struct LinuxScriptTools {
  std::string pkexec = "/usr/bin/pkexec";
  std::string installer = "/usr/bin/apt-get";
};

// Shell script run as the user. Its pkexec step prints "started" once elevation is
// granted, then waits for the program to end, stops what is left of it and installs
// the package; the script then starts the program again as the user. A declined
// elevation ends the script without a word.
std::string linux_update_script(const ScriptValues& values, const LinuxScriptTools& tools = {});

}  // namespace qs::update
