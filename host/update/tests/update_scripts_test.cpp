#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/tests/temp_dir.h"
#include "platform/file_io.h"
#include "update/package_signature.h"
#include "update/replace_file.h"
#include "platform/update_install.h"
#include "update/update_scripts.h"
#include "update_helper_text.h"

namespace qs::update {
namespace {

namespace fs = std::filesystem;

TEST(WindowsUpdateScriptTest, ByteForByte) {
  ScriptValues values;
  values.pid = 4242;
  values.image = "quillspark.exe";
  values.exe = R"(C:\Program Files\Quillspark\quillspark.exe)";
  values.package = R"(C:\Users\Ann\AppData\Local\Temp\Quillspark-update.msi)";
  // The batch script has no use for the digest; this value must not turn up in the expected text.
  values.package_sha256 = "ignored";
  // Each pass that still finds the process adds 1 to N, and the twelfth jumps to :go, so the
  // script pings at most 11 times in the loop. A ping of two echoes takes about a second, which
  // makes the wait about 11 seconds before taskkill ends what is left.
  EXPECT_EQ(windows_update_script(values),
            "@echo off\r\n"
            "set N=0\r\n"
            ":wait\r\n"
            "tasklist /FI \"PID eq 4242\" /NH 2>nul | find /I \"quillspark.exe\" >nul\r\n"
            "if errorlevel 1 goto go\r\n"
            "set /a N+=1\r\n"
            "if %N% GEQ 12 goto go\r\n"
            "ping -n 2 127.0.0.1 >nul\r\n"
            "goto wait\r\n"
            ":go\r\n"
            "taskkill /F /IM \"quillspark.exe\" >nul 2>nul\r\n"
            "ping -n 2 127.0.0.1 >nul\r\n"
            "msiexec /i \"C:\\Users\\Ann\\AppData\\Local\\Temp\\Quillspark-update.msi\" /passive /norestart\r\n"
            "explorer.exe \"C:\\Program Files\\Quillspark\\quillspark.exe\"\r\n");
}

void write_tool(const fs::path& path, const std::string& body) {
  ASSERT_TRUE(replace_file(path, "#!/bin/sh\n" + body, 0700));
}

// A package as small as dpkg builds one, named `name`.
std::string tiny_package(const fs::path& dir, const std::string& name) {
  const fs::path root = dir / ("package-" + name);
  fs::create_directories(root / "DEBIAN");
  EXPECT_TRUE(replace_file(root / "DEBIAN" / "control",
                           "Package: " + name + "\nVersion: 9.0.0\nArchitecture: all\n"
                           "Maintainer: Tests <tests@example.org>\nDescription: a test package\n",
                           0644));
  const fs::path deb = dir / (name + ".deb");
  // --root-owner-group records root as the owner of the entries although an ordinary user builds
  // the package. The single quotes keep a temporary path with spaces in one piece.
  const std::string build = "dpkg-deb --root-owner-group --build '" + root.string() + "' '" + deb.string() + "' >/dev/null";
  EXPECT_EQ(std::system(build.c_str()), 0) << build;
  // An unreadable package comes back as empty text, with the failed build already reported by the
  // line above.
  return platform::read_file(deb).value_or("");
}

// The started script is this test's only child: once it has ended, it has installed
// what it would and started the program again (whose stand-in writes its file).
void wait_for_the_script() {
  int status = 0;
  pid_t ended = 0;
  // A signal can interrupt the wait, so EINTR tries again. Without a child waitpid fails with
  // ECHILD, the loop ends, and the assertion below fails instead of the test hanging.
  while ((ended = ::waitpid(-1, &status, 0)) < 0 && errno == EINTR) {
  }
  ASSERT_GT(ended, 0) << "no script to wait for";
}

// The Linux script run for real through the launcher, with pkexec and apt replaced by
// stand-ins that run as this user; the update helper installed or not (its text then
// runs through /bin/sh).
struct LinuxUpdateScriptTest : ::testing::TestWithParam<bool> {
  // Must stay the first member: the initializers below build their paths from it, and members are
  // initialized in order of declaration.
  qs::testing::TempDir dir;
  fs::path exe = dir.path() / "quill spark's";  // a path that needs quoting
  fs::path folder = dir.path() / "quillspark-update-test";  // the install's private folder
  fs::path package = folder / "Quillspark-update.deb";
  fs::path script = folder / "Quillspark-update.sh";
  LinuxScriptTools tools{(dir.path() / "pkexec").string(), (dir.path() / "libexec" / "install-update").string()};
  std::string package_bytes;

  bool helper_installed() const { return GetParam(); }

  void SetUp() override {
    const std::string d = dir.path().string();
    write_tool(exe, "echo \"$@\" > '" + d + "/restarted'\n");
    fs::create_directories(dir.path() / "bin");
    write_tool(dir.path() / "bin" / "apt-get", "printf '%s\\n' \"$@\" > '" + d + "/installer-args'\n"
               "for last; do :; done\ncp \"$last\" '" + d + "/installed.deb'\n");
    accept_elevation();
    // When this is skipped, nothing exists at tools.helper, and linux_update_script then picks the
    // /bin/sh route.
    if (helper_installed()) {
      fs::create_directories(dir.path() / "libexec");
      ASSERT_TRUE(replace_file(tools.helper, kUpdateHelperText, 0755));
    }
    package_bytes = tiny_package(dir.path(), "quillspark");
  }

  // pkexec's stand-in notes what it runs and runs it with apt's stand-in first on PATH.
  void accept_elevation() {
    const std::string d = dir.path().string();
    write_tool(tools.pkexec, "echo \"$1\" > '" + d + "/elevated'\nPATH='" + d + "/bin':\"$PATH\" exec \"$@\"\n");
  }

  // Plays one update from the start: the script removes its folder, so the folder, package and
  // script are written anew each time. The digest is passed apart from package_bytes so that a
  // test can make the two disagree. Returns what the launcher reports.
  bool run(const std::string& digest) {
    fs::create_directories(folder);
    EXPECT_TRUE(replace_file(package, package_bytes, 0600));
    ScriptValues values;
    values.pid = ::getpid();  // running, but not as a program named quillspark: nothing to wait for
    values.image = exe.filename().string();
    values.exe = exe.string();
    values.package = package.string();
    values.package_sha256 = digest;
    values.folder = folder.string();
    // The script text depends on whether the helper is installed at this moment, so SetUp must
    // have run first.
    EXPECT_TRUE(replace_file(script, linux_update_script(values, tools), 0700));
    return platform::start_update_script(script);
  }

  bool exists(const char* name) const { return fs::exists(dir.path() / name); }
};

TEST_P(LinuxUpdateScriptTest, AcceptedElevationInstallsTheCheckedCopyAndRestarts) {
  ASSERT_TRUE(run(sha256_hex(package_bytes)));
  wait_for_the_script();
  EXPECT_EQ(platform::read_file(dir.path() / "elevated"), (helper_installed() ? tools.helper : "/bin/sh") + "\n");
  EXPECT_EQ(platform::read_file(dir.path() / "restarted"), "\n");  // no arguments
  EXPECT_EQ(platform::read_file(dir.path() / "installed.deb"), package_bytes);
  const std::string args = platform::read_file(dir.path() / "installer-args").value_or("");
  EXPECT_TRUE(args.starts_with("install\n-y\n")) << args;
  EXPECT_FALSE(fs::exists(folder));
}

// The first run has a valid package with the wrong digest, the second the right digest for a
// package named "other". The restart marker shows that the elevated part ended with status 0 both
// times, as the script starts the program again only then.
TEST_P(LinuxUpdateScriptTest, PackageChangedSinceTheCheckOrNotQuillsparkIsNotInstalled) {
  ASSERT_TRUE(run(sha256_hex("another package")));
  wait_for_the_script();
  EXPECT_TRUE(exists("restarted"));
  EXPECT_FALSE(exists("installer-args"));

  // Without this, the marker of the first run would satisfy the check after the second.
  fs::remove(dir.path() / "restarted");
  package_bytes = tiny_package(dir.path(), "other");
  ASSERT_TRUE(run(sha256_hex(package_bytes)));
  wait_for_the_script();
  EXPECT_TRUE(exists("restarted"));
  EXPECT_FALSE(exists("installer-args"));
  EXPECT_FALSE(fs::exists(folder));
}

TEST_P(LinuxUpdateScriptTest, DeclinedElevationOrRefusedArgumentsReportFalseAndChangeNothing) {
  EXPECT_FALSE(run("not a digest")) << "the helper refuses before it starts";
  EXPECT_FALSE(fs::exists(folder));
  write_tool(tools.pkexec, "echo 'Not authorized' >&2\nexit 126\n");
  EXPECT_FALSE(run(sha256_hex(package_bytes)));
  EXPECT_FALSE(fs::exists(folder));
  // The launcher has waited for the script's end.
  EXPECT_FALSE(exists("restarted"));
  EXPECT_FALSE(exists("installer-args"));
}

// Bool() yields false and true, so each TEST_P above runs once per route, and the lambda gives the
// two runs readable names.
INSTANTIATE_TEST_SUITE_P(Helper, LinuxUpdateScriptTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& route) { return route.param ? "Installed" : "RunThroughShell"; });

TEST(ScriptLauncherTest, MissingScriptIsAFailedStart) {
  EXPECT_FALSE(platform::start_update_script("/nonexistent/Quillspark-update.sh"));
}

}  // namespace
}  // namespace qs::update
