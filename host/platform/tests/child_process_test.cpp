/*
 * Tests ChildProcess by having this program start itself as the child. When the first argument
 * begins with "--child=", main runs run_child instead of the tests, and the mode after the equals
 * sign picks what the child does: echo lines, print its arguments or write to standard error. The
 * exit codes are part of what the tests check. Tests that wait for an exit notice make an executor
 * first and run the event loop until a callback stops it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/event_loop.h"
#include "platform/own_executable.h"
#include "platform/tests/event_loop_spin.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/windows/wide_text.h"
#endif

namespace qs::platform {
namespace {

std::filesystem::path self() { return std::filesystem::path(own_executable().value()); }

// A failed start is recorded without ending the test and gives null, so each caller asserts the
// pointer before using it.
std::unique_ptr<ChildProcess> start_self(std::vector<std::string> arguments, ChildStdio stdio,
                                         bool capture_stderr = false) {
  auto child = ChildProcess::start({self(), std::move(arguments), stdio, capture_stderr});
  EXPECT_TRUE(child) << child.error();
  return child ? std::move(*child) : nullptr;
}

TEST(ChildProcessTest, ExchangesLinesAndGivesTheExitCode) {
  auto child = start_self({"--child=echo"}, ChildStdio::both);
  ASSERT_TRUE(child);
  ASSERT_TRUE(child->input().write_all("one\ntwo\n"));
  // A line is answered while the child still runs: the streams are not buffered away.
  std::string first;
  char chunk[64];
  // One read may bring part of a line or more than one, so chunks are gathered until a newline
  // shows; the rest is joined on before comparing.
  while (first.find('\n') == std::string::npos) {
    auto count = child->output().read_some(chunk);
    ASSERT_TRUE(count) << count.error();
    ASSERT_GT(*count, 0u);
    first.append(chunk, *count);
  }
  // The echo child ends only at end of input; without this close, read_all would wait for an end
  // that never comes. Its exit code is the number of lines it read, here 2.
  child->input().close();
  auto rest = child->output().read_all(1 << 20);
  ASSERT_TRUE(rest) << rest.error();
  EXPECT_EQ(first + *rest, "echo: one\necho: two\n");
  EXPECT_EQ(child->wait(), 2);
  EXPECT_FALSE(child->id().empty());
}

TEST(ChildProcessTest, ArgumentsArriveAsGivenWithoutAShell) {
  const std::vector<std::string> arguments{
      "--child=args", "",    "two words", "quote\"inside", "\"quoted\"", "back\\slash", "ends\\",
      "ends\\\\",     "a\\\"b", "\t tab",    "%PATH%$HOME",  "a&b|c>d",    "caf\xC3\xA9 \xE2\x82\xAC"};
  auto child = start_self(arguments, ChildStdio::output);
  ASSERT_TRUE(child);
  auto out = child->output().read_all(1 << 20);
  ASSERT_TRUE(out) << out.error();
  std::string expected;
  // Starts at 1 because the child takes the mode argument for itself and prints only those after
  // it, each in brackets so that an empty one still shows.
  for (std::size_t i = 1; i < arguments.size(); ++i) expected += "[" + arguments[i] + "]\n";
  EXPECT_EQ(*out, expected);
  EXPECT_EQ(child->wait(), 0);
}

TEST(ChildProcessTest, StandardErrorCanBeCaptured) {
  auto child = start_self({"--child=complain"}, ChildStdio::none, true);
  ASSERT_TRUE(child);
  EXPECT_EQ(child->errors().read_all(1 << 20), "trouble\n");
  EXPECT_EQ(child->wait(), 3);
  EXPECT_FALSE(child->output());
  // Reading again after the end gives an empty string, not an error.
  EXPECT_EQ(child->errors().read_all(4), std::string());
}

TEST(ChildProcessTest, OutputPastTheLimitIsRefused) {
  auto child = start_self({"--child=args", "0123456789"}, ChildStdio::output);
  ASSERT_TRUE(child);
  // The child prints "[0123456789]" and a newline, 13 bytes against a limit of 5.
  EXPECT_EQ(child->output().read_all(5), std::unexpected(std::string("too long")));
  child->output().close();
  child->wait();
}

TEST(ChildProcessTest, AMissingProgramIsAnError) {
  auto child = ChildProcess::start({self().parent_path() / "no-such-program", {}, ChildStdio::output});
  ASSERT_FALSE(child);
  EXPECT_FALSE(child.error().empty());
}

TEST(ChildProcessTest, AKilledChildIsSeenEndingOnTheEventLoop) {
  auto executor = make_executor();
  ASSERT_TRUE(executor);
  auto child = start_self({"--child=echo"}, ChildStdio::both);
  ASSERT_TRUE(child);
  std::optional<int> code;
  // With its input left open the echo child would wait forever, so the kill is what ends it. The
  // callback stops the loop, and without it run_event_loop would not return.
  child->on_exit([&](int exit_code) {
    code = exit_code;
    testing::stop_event_loop();
  });
  child->kill();
  testing::run_event_loop();
  ASSERT_TRUE(code);
  EXPECT_NE(*code, 0);
  // Its input is gone with it.
  EXPECT_FALSE(child->input().write_all(std::string(1 << 20, 'x')));
}

TEST(ChildProcessTest, NoExitIsReportedOnceDropped) {
  auto executor = make_executor();
  ASSERT_TRUE(executor);
  bool reported = false;
  auto dropped = start_self({"--child=echo"}, ChildStdio::both);
  ASSERT_TRUE(dropped);
  dropped->on_exit([&](int) { reported = true; });
  dropped->kill();
  // Waiting before the drop makes sure the child has ended while its callback is still registered
  // and the loop has not yet run; that leaves a notice that could wrongly be delivered later.
  EXPECT_NE(dropped->wait(), 0);
  dropped.reset();
  // A second child, ending after the first, shows the loop ran past the first's end.
  auto second = start_self({"--child=echo"}, ChildStdio::both);
  ASSERT_TRUE(second);
  second->on_exit([&](int) { testing::stop_event_loop(); });
  second->input().close();
  testing::run_event_loop();
  EXPECT_FALSE(reported);
}

// The child's side of the tests above.
int run_child(const std::string& mode, const std::vector<std::string>& arguments) {
  if (mode == "echo") {
    int lines = 0;
    std::string line;
    // The character stays an int so that EOF differs from every byte. Text after the last newline
    // is neither echoed nor counted.
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      std::printf("echo: %s\n", line.c_str());
      // Output to a pipe is held back by the C library until flushed, and the first test reads a
      // reply while the child still runs.
      std::fflush(stdout);
      line.clear();
      ++lines;
    }
    return lines;
  }
  if (mode == "args") {
    for (const auto& argument : arguments) std::printf("[%s]\n", argument.c_str());
    return 0;
  }
  if (mode == "complain") {
    std::fputs("trouble\n", stderr);
    return 3;
  }
  // An unknown mode gets a code that none of the tests expects.
  return 100;
}

std::vector<std::string> own_arguments(int argc, char** argv) {
#ifdef _WIN32
  // The C runtime's argv is in the ANSI code page: the wide command line is the one sent.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
  LocalFree(wide);
  // Text mode would turn each "\n" into "\r\n" and break the exact comparisons.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  (void)argc;
  (void)argv;
  return arguments;
#else
  return {argv, argv + argc};
#endif
}

}  // namespace
}  // namespace qs::platform

int main(int argc, char** argv) {
  if (argc > 1 && std::strncmp(argv[1], "--child=", 8) == 0) {
    auto arguments = qs::platform::own_arguments(argc, argv);
    // The 8 is the length of "--child="; arguments 0 and 1 are the program and the mode, so the
    // child's own begin at 2.
    return qs::platform::run_child(arguments.at(1).substr(8), {arguments.begin() + 2, arguments.end()});
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
