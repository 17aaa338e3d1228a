// run_update_script [--elevated] <package.msi> <program.exe>: the end of an install as the
// resident makes it, the package taken as checked: package and script written into a
// private folder under the user's temporary folder, then the script run by cmd.exe, whose
// exit code this program gives back; with --elevated started as the resident starts it
// instead (exit code 0 once started, and the folder left to the script). The Wine test of
// the update script drives it.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/child_process.h"
#include "platform/file_io.h"
#include "platform/update_install.h"
#include "update/package_format.h"
#include "update/private_folder.h"
#include "update/updater.h"

namespace {

int failed(const std::string& text) {
  std::fprintf(stderr, "run_update_script: %s\n", text.c_str());
  return 125;
}

std::filesystem::path system_cmd() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return std::filesystem::path(std::wstring(folder, length)) / L"cmd.exe";
}

}  // namespace

int main(int argc, char** argv) {
  namespace platform = qs::platform;
  namespace update = qs::update;
  const bool elevated = argc == 4 && std::string_view(argv[1]) == "--elevated";
  if (argc != 3 && !elevated) return failed("usage: run_update_script [--elevated] PACKAGE.msi PROGRAM.exe");
  const auto package = platform::read_file(argv[argc - 2]);
  if (!package) return failed(package.error());
  const std::filesystem::path program = argv[argc - 1];

  auto folder = update::PrivateFolder::create(platform::update_folder_root());
  if (!folder) return failed(folder.error());
  update::InstallEnv env;
  env.own_executable = [&program]() -> std::expected<std::filesystem::path, std::string> { return program; };
  env.pid = platform::own_process_id();
  const auto script = update::write_package_and_script(folder->path(), *package, update::kWindowsInstaller, env);
  if (!script) return failed(script.error());
  if (elevated) {
    if (!platform::start_update_script(*script)) return failed("update cancelled (elevation declined)");
    folder->keep();
    return 0;
  }

  auto cmd = platform::ChildProcess::start({system_cmd(), {"/c", script->string()}});
  if (!cmd) return failed(cmd.error());
  const auto ended = (*cmd)->wait();
  if (!ended) return failed(ended.error());
  return *ended;
}
