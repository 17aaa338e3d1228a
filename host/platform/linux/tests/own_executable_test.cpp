/*
 * Plays the replacement of a running program and checks what program_path then makes of its /proc
 * exe link. RunningProgram installs a probe, starts it and holds it back on a pipe, so a test can
 * change the installed file while the process still runs from the old one. Releasing the probe
 * lets it write its autostart entry, which the last test reads back.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_io.h"
#include "platform/linux/own_executable.h"
#include "storage/tests/temp_config_home.h"

extern char** environ;

namespace qs::platform {
namespace {

namespace fs = std::filesystem;

// Copies beside the target and renames over it, because a running program's file cannot be opened
// for writing. The rename gives the path a new file while the process keeps the old one, which no
// longer has a name.
void install_probe(const fs::path& path) {
  const fs::path fresh = path.string() + ".new";
  fs::copy_file(QS_AUTOSTART_PROBE, fresh, fs::copy_options::overwrite_existing);
  fs::permissions(fresh, fs::perms::owner_all);
  fs::rename(fresh, path);
}

// The probe installed at `path` and running until released, so the package manager's
// way of replacing a running program (a new file renamed over it) can be played.
class RunningProgram {
 public:
  // The probe's standard input is the read end of a pipe, so it waits there until release() writes
  // a line.
  explicit RunningProgram(const fs::path& path) {
    install_probe(path);
    int input[2];
    // Close-on-exec keeps both pipe descriptors out of the probe; the copy that adddup2 makes as
    // descriptor 0 does not carry the flag and stays open.
    if (::pipe2(input, O_CLOEXEC) != 0) throw std::system_error(errno, std::system_category());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    std::string program = path.string();
    char* argv[] = {program.data(), nullptr};
    const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    input_ = input[1];
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) throw std::system_error(spawned, std::system_category());
  }
  ~RunningProgram() { (void)release(); }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  fs::path exe_link() const { return "/proc/" + std::to_string(pid_) + "/exe"; }

  // Lets it go on and waits for its end; its exit status.
  int release() {
    // A second call returns -1 at once, so the destructor does nothing more after a test has
    // released the probe itself.
    if (input_ < 0) return -1;
    (void)!::write(input_, "\n", 1);
    ::close(input_);
    input_ = -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  // Write end of the probe's input; -1 once released.
  int input_ = -1;
};

TEST(ProgramPathTest, NamesTheInstalledProgramOnceItWasReplaced) {
  struct Case {
    const char* what;
    void (*change)(const fs::path&);
    // True where the kernel's " (deleted)" ending is to stay, since no runnable program stands at
    // the path.
    bool named_as_replaced;
  };
  const Case cases[] = {
      {"left alone", [](const fs::path&) {}, false},
      {"replaced by a new program", install_probe, false},
      {"replaced by a file that cannot run",
       [](const fs::path& p) {
         // The running file loses its name first; only its successor then loses the right to
         // execute.
         install_probe(p);
         fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
       },
       true},
      {"removed", [](const fs::path& p) { fs::remove(p); }, true},
  };
  for (const auto& c : cases) {
    storage::testing::TempConfigHome home;  // where the probe writes once released
    const fs::path installed = home.root() / "bin" / "quillspark";
    fs::create_directories(installed.parent_path());
    // Declared after `home`, so it is destroyed first: the probe has ended before its directory
    // goes.
    RunningProgram program(installed);
    c.change(installed);
    const auto path = program_path(program.exe_link());
    ASSERT_TRUE(path) << c.what << ": " << path.error();
    EXPECT_EQ(*path, c.named_as_replaced ? fs::path(installed.string() + " (deleted)") : installed) << c.what;
  }
}

TEST(ProgramPathTest, UnreadableLinkGivesTheSystemText) {
  const auto path = program_path("/proc/self/no-such-link");
  ASSERT_FALSE(path);
  EXPECT_EQ(path.error(), std::system_category().message(ENOENT));
}

TEST(ProgramPathTest, AutostartEntryOfAReplacedProgramNamesTheInstalledOne) {
  storage::testing::TempConfigHome home;
  // The space in the folder name shows that Exec puts the path in quotes while TryExec takes it
  // bare.
  const fs::path installed = home.root() / "usr bin" / "quillspark";
  fs::create_directories(installed.parent_path());
  RunningProgram program(installed);
  install_probe(installed);
  // Waiting for the exit makes sure the entry is written before it is read.
  ASSERT_EQ(program.release(), 0);
  EXPECT_EQ(platform::read_file(home.config_home() / "autostart" / "quillspark.desktop").value_or(""),
            "[Desktop Entry]\nType=Application\nName=Quillspark\nIcon=com.dervel.quillspark\n"
            "TryExec=" + installed.string() + "\nExec=\"" + installed.string() +
                "\" --hidden\nX-GNOME-Autostart-enabled=true\n");
}

}  // namespace
}  // namespace qs::platform
