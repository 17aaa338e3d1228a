#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "app/tests/temp_dir.h"
#include "storage/file_io.h"
#include "update/package_signature.h"
#include "update/replace_file.h"
#include "update/script_launcher.h"
#include "update/update_scripts.h"

namespace qs::update {
namespace {

namespace fs = std::filesystem;

TEST(WindowsUpdateScriptTest, ByteForByte) {
  ScriptValues values;
  values.pid = 4242;
  values.image = "quillspark.exe";
  values.exe = R"(C:\Program Files\Quillspark\quillspark.exe)";
  values.package = R"(C:\Users\Ann\AppData\Local\Temp\Quillspark-update.msi)";
  values.package_sha256 = "ignored";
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

// The started script is this test's only child: once it has ended, it has installed
// what it would and started the program again (whose stand-in writes its file).
void wait_for_the_script() {
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(-1, &status, 0)) < 0 && errno == EINTR) {
  }
  ASSERT_GT(ended, 0) << "no script to wait for";
}

// The Linux script run for real through the launcher, with pkexec and the package
// installer replaced by stand-ins that run as this user.
struct LinuxUpdateScriptTest : ::testing::Test {
  qs::testing::TempDir dir;
  fs::path exe = dir.path() / "quill spark's";  // a path that needs quoting
  fs::path package = dir.path() / "Quillspark-update.deb";
  fs::path script = dir.path() / "Quillspark-update.sh";
  LinuxScriptTools tools{(dir.path() / "pkexec").string(), (dir.path() / "installer").string()};
  std::string package_bytes = "!<arch>\n" + std::string(5000, 'p');

  void SetUp() override {
    const std::string d = dir.path().string();
    write_tool(exe, "echo \"$@\" > '" + d + "/restarted'\n");
    write_tool(tools.installer, "printf '%s\\n' \"$@\" > '" + d + "/installer-args'\n"
               "for last; do :; done\ncp \"$last\" '" + d + "/installed.deb'\n");
    ASSERT_TRUE(replace_file(package, package_bytes, 0600));
  }

  bool run(const std::string& digest) {
    ScriptValues values;
    values.pid = ::getpid();  // running, but not as `exe`: nothing to wait for or stop
    values.image = exe.filename().string();
    values.exe = exe.string();
    values.package = package.string();
    values.package_sha256 = digest;
    EXPECT_TRUE(replace_file(script, linux_update_script(values, tools), 0700));
    return start_update_script(script);
  }
};

TEST_F(LinuxUpdateScriptTest, AcceptedElevationInstallsTheCheckedCopyAndRestarts) {
  write_tool(tools.pkexec, "exec \"$@\"\n");
  ASSERT_TRUE(run(sha256_hex(package_bytes)));
  wait_for_the_script();
  EXPECT_EQ(storage::read_file(dir.path() / "restarted"), "\n");  // no arguments
  EXPECT_EQ(storage::read_file(dir.path() / "installed.deb"), package_bytes);
  const std::string args = storage::read_file(dir.path() / "installer-args").value_or("");
  EXPECT_TRUE(args.starts_with("install\n-y\n")) << args;
}

TEST_F(LinuxUpdateScriptTest, PackageChangedSinceTheCheckIsNotInstalled) {
  write_tool(tools.pkexec, "exec \"$@\"\n");
  ASSERT_TRUE(run(sha256_hex("another package")));
  wait_for_the_script();
  EXPECT_TRUE(fs::exists(dir.path() / "restarted"));
  EXPECT_FALSE(fs::exists(dir.path() / "installer-args"));
}

TEST_F(LinuxUpdateScriptTest, DeclinedElevationReportsFalseAndChangesNothing) {
  write_tool(tools.pkexec, "echo 'Not authorized' >&2\nexit 126\n");
  EXPECT_FALSE(run(sha256_hex(package_bytes)));
  // The launcher has waited for the script's end.
  EXPECT_FALSE(fs::exists(dir.path() / "restarted"));
  EXPECT_FALSE(fs::exists(dir.path() / "installer-args"));
}

TEST(ScriptLauncherTest, MissingScriptIsAFailedStart) {
  EXPECT_FALSE(start_update_script("/nonexistent/Quillspark-update.sh"));
}

}  // namespace
}  // namespace qs::update
