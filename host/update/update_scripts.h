#pragma once

#include <string>

#include "build_settings.h"

namespace qs::update {

// What the update script needs to know about the running program and the package.
struct ScriptValues {
  long pid = 0;
  std::string image;           // file name of the running executable
  std::string exe;             // its full path
  std::string package;         // full path of the downloaded package
  std::string package_sha256;  // hex digest of the checked package
  std::string folder;          // the private folder holding the package and the script
};

// Batch script for a Windows build, lines ended by CR LF: waits for the program to
// end, installs the MSI package and starts the program again.
std::string windows_update_script(const ScriptValues& values);

struct LinuxScriptTools {
  std::string pkexec = "/usr/bin/pkexec";
  // The installed update helper, which pkexec runs under its own polkit action. A
  // program that is not installed has none: the helper's text then runs through /bin/sh.
  std::string helper = build::kUpdateHelper;
};

// Shell script run as the user. Its pkexec step runs the update helper, which prints
// "started" once elevation is granted, then waits for the program to end, stops what
// is left of it and installs the package; the script then removes the private folder
// and starts the program again as the user. A declined elevation removes the folder
// and ends the script without a word.
std::string linux_update_script(const ScriptValues& values, const LinuxScriptTools& tools = {});

}  // namespace qs::update
