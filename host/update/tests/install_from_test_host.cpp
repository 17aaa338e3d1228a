// install_from_test_host <base> <public key, hex> <package URL> <program.exe>: installs an
// update as the resident does, from a loopback test host at <base> ("https://localhost:N/")
// whose packages are signed with <public key>: downloaded, checked, written with its
// script into a private folder, the script started elevated. Exit code 0 once started;
// else 1 with the failure text on standard error. The Wine test of the whole update drives it.
#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/update_install.h"
#include "update/updater.h"

int main(int argc, char** argv) {
  namespace platform = qs::platform;
  namespace update = qs::update;
  if (argc != 5) return 2;
  const std::string base = argv[1];
  update::UpdateSettings settings;
  settings.base = base;
  settings.host = base.substr(8, base.size() - 9);  // between "https://" and the last "/"
  settings.sites = {{settings.host, "", ""}, ""};
  std::string key(crypto_sign_PUBLICKEYBYTES, '\0');
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), argv[2], std::strlen(argv[2]),
                     nullptr, nullptr, nullptr) != 0) {
    return 2;
  }
  settings.public_key = key;
  const std::filesystem::path program = argv[4];
  update::InstallEnv env;
  env.folder_root = platform::update_folder_root();
  env.own_executable = [&program]() -> std::expected<std::filesystem::path, std::string> { return program; };
  env.pid = platform::own_process_id();
  env.start_elevated = platform::start_update_script;
  env.exit_now = [] {};  // this program ends by itself
  const auto installed = update::Updater(settings, update::kWindowsInstaller, env).install(argv[3]);
  if (!installed) std::fprintf(stderr, "%s\n", installed.error().c_str());
  return installed ? 0 : 1;
}
