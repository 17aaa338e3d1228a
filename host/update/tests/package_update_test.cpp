// The update loop on the real packages, run by scripts/test-package.sh once it has built
// them: a loopback update host serves what scripts/release.sh wrote, the updater
// downloads and checks the newer package and hands it to the installed update helper,
// with pkexec and apt replaced by stand-ins that install into a throwaway root.
//
// Environment: QS_TEST_RELEASE (release.sh's output), QS_TEST_ROOT (the root holding the
// older package), QS_TEST_PUBLIC_KEY (hex public half of the key release.sh signed with),
// QS_TEST_NEW_VERSION.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/tests/temp_dir.h"
#include "platform/file_io.h"
#include "update/replace_file.h"
#include "platform/update_install.h"
#include "update/tests/https_test_server.h"
#include "update/tests/test_key.h"
#include "update/updater.h"

namespace qs::update {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An empty variable counts as unset. The fixture calls this while it is being built, so a missing
// setting fails the test before anything is served or installed.
std::string setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') throw std::runtime_error(std::string(name) + " is not set");
  return value;
}

std::string raw_key(const std::string& hex) {
  std::string key(crypto_sign_PUBLICKEYBYTES, '\0');
  // With no end pointer given, sodium_hex2bin() fails on any character that is not hex, and it
  // also fails when the digits give more bytes than the key holds.
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), hex.c_str(), hex.size(),
                     nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("QS_TEST_PUBLIC_KEY is not a public key in hex");
  }
  return key;
}

// What the program installed in `root` answers, run with nothing of this session.
std::string version_in(const fs::path& root) {
  // Error output is merged into the text, so a program that cannot start yields its message
  // instead of an empty string.
  const std::string command = "env -i '" + (root / "usr/bin/quillspark").string() + "' --version 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run";
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  ::pclose(pipe);
  return text;
}

// The mode makes the script executable. A failed assertion returns from this function only, not
// from the SetUp() that calls it.
void write_tool(const fs::path& path, const std::string& body) {
  ASSERT_TRUE(replace_file(path, "#!/bin/sh\n" + body, 0755));
}

struct PackageUpdateTest : ::testing::Test {
  testing::HttpsTestServer server;
  qs::testing::TempDir temp;
  const fs::path release = setting("QS_TEST_RELEASE");
  const fs::path root = setting("QS_TEST_ROOT");
  const std::string version = setting("QS_TEST_NEW_VERSION");
  // Members are initialised in the order of declaration, so version must stay above this one.
  const std::string package_name = "quillspark_" + version + "_amd64.deb";
  std::string package;
  UpdateSettings settings;
  PackageFormat format = kDebianPackage;
  InstallEnv env;
  int elevations = 0;
  int exits = 0;

  PackageUpdateTest() {
    settings.host = server.host();
    // The port is known only once the server member has been built, so host and base are taken
    // from it here.
    settings.base = server.base();
    settings.sites = {{"quillspark.example.org", server.host(), "example.org"}, "example.org"};
    settings.public_key = raw_key(setting("QS_TEST_PUBLIC_KEY"));
    settings.ca_file = testing::HttpsTestServer::ca_file();
    settings.timeout = 10s;
    const std::string d = temp.path().string();
    // The installed helper, run as this user by pkexec's stand-in, apt's stand-in first on its PATH.
    LinuxScriptTools tools{d + "/pkexec", (root / "usr/libexec/quillspark/install-update").string()};
    // The tools are captured by value because they are local to the constructor, while the script
    // is made later. Only the fixture's copy of the Debian format is changed.
    format.script = [tools](const ScriptValues& values) { return linux_update_script(values, tools); };
    env.folder_root = temp.path();
    env.own_executable = [d] { return fs::path(d) / "quillspark"; };
    env.pid = ::getpid();
    // Counts the call and then really starts the script, so the tests can tell a refusal from a
    // started install.
    env.start_elevated = [this](const fs::path& script) {
      ++elevations;
      return platform::start_update_script(script);
    };
    // Only counts, because really exiting would end the test program.
    env.exit_now = [this] { ++exits; };
  }

  void SetUp() override {
    const std::string d = temp.path().string();
    fs::create_directories(temp.path() / "bin");
    write_tool(temp.path() / "pkexec",
               "echo \"$1\" > '" + d + "/elevated'\nPATH='" + d + "/bin':\"$PATH\" exec \"$@\"\n");
    // The empty loop leaves the last argument in "last", which is the package file; it is unpacked
    // into the test's root instead of being installed in the system.
    write_tool(temp.path() / "bin" / "apt-get", "printf '%s\\n' \"$@\" > '" + d + "/apt-args'\n"
               "for last; do :; done\nexec dpkg-deb --extract \"$last\" '" + root.string() + "'\n");
    write_tool(temp.path() / "quillspark", "echo \"$@\" > '" + d + "/restarted'\n");

    package = platform::read_file(release / package_name).value_or("");
    ASSERT_FALSE(package.empty()) << "no " << package_name << " in " << release;
    // An unreadable version.json is served as an empty body. No signature is served here, since
    // each test supplies the one it needs.
    server.serve("/version.json", {200, platform::read_file(release / "version.json").value_or("")});
    server.serve("/" + package_name, {200, package});
  }

  Updater updater() const { return Updater(settings, format, env); }

  // The script started is this test's only child.
  void wait_for_the_script() {
    pid_t ended = 0;
    // Waits again when a signal interrupts the call. Any other error, such as having no child,
    // leaves -1 and fails the assertion. The children of version_in() do not get in the way, as
    // pclose() has already collected them.
    while ((ended = ::waitpid(-1, nullptr, 0)) < 0 && errno == EINTR) {
    }
    ASSERT_GT(ended, 0) << "no script to wait for";
  }
};

TEST_F(PackageUpdateTest, PackageSignedByAnotherKeyIsRefusedAndNothingIsInstalled) {
  const testing::TestKey stranger;
  server.serve("/" + package_name + ".sig", {200, stranger.sign(package)});
  const std::string before = version_in(root);
  // Makes sure the older program really ran; otherwise the same error text before and after would
  // pass as an unchanged version.
  ASSERT_TRUE(before.starts_with("Quillspark ")) << before;

  // The URL is acceptable and the package is the real one, so the signature is the only thing
  // wrong.
  const auto installed = updater().install(server.base() + package_name);
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "download is not signed by the publisher");
  EXPECT_EQ(elevations, 0);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(version_in(root), before);
  EXPECT_FALSE(fs::exists(temp.path() / "apt-args"));
}

TEST_F(PackageUpdateTest, NewerPackageIsCheckedInstalledByTheHelperAndStartedAgain) {
  server.serve("/" + package_name + ".sig", {200, platform::read_file(release / (package_name + ".sig")).value_or("")});
  const auto offer = updater().check();
  ASSERT_TRUE(offer) << offer.error();
  EXPECT_EQ((*offer)["version"], version);
  // The offer carries the package URL under "msi" for a Debian package as well.
  EXPECT_EQ((*offer)["msi"], server.base() + package_name);

  const auto installed = updater().install((*offer)["msi"].get<std::string>());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(exits, 1);
  // install() returns while the script may still be running, and the checks below read files that
  // the script and its tools write.
  wait_for_the_script();
  const fs::path helper = root / "usr/libexec/quillspark/install-update";
  EXPECT_EQ(platform::read_file(temp.path() / "elevated"), helper.string() + "\n");
  EXPECT_EQ(version_in(root), "Quillspark " + version + "\n");
  EXPECT_TRUE(platform::read_file(temp.path() / "apt-args").value_or("").starts_with("install\n-y\n"));
  EXPECT_EQ(platform::read_file(temp.path() / "restarted"), "\n");
  // The private folders are made directly under this root, so one that the script had not removed
  // would show up here.
  for (const auto& entry : fs::directory_iterator(temp.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("quillspark-update-")) << "left behind: " << entry.path();
  }
}

}  // namespace
}  // namespace qs::update
