/*
 * Checks which arguments are answered at once with text and an exit code, and which leave the
 * program to start. Each case goes through a helper that captures the output in memory under a
 * chosen language.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "build_version.h"

namespace qs {
namespace {

struct Answer {
  std::optional<int> code;
  std::string text;
};

// Runs the arguments behind a program name and returns the code with the printed text. An empty
// code means that the program should start.
Answer answer(std::vector<std::string> args, const char* language = "en_US.UTF-8") {
  ::setenv("LANGUAGE", language, 1);
  args.insert(args.begin(), "quillspark");
  std::vector<char*> argv;
  // These pointers refer into the strings of args, so nothing may be inserted there from now on.
  for (auto& arg : args) argv.push_back(arg.data());
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&buffer, &size);
  Answer result{answer_command_line(static_cast<int>(argv.size()), argv.data(), out), ""};
  // Closing brings buffer and size up to date; they are read only after it.
  std::fclose(out);
  result.text.assign(buffer, size);
  std::free(buffer);
  ::unsetenv("LANGUAGE");
  return result;
}

TEST(CommandLineTest, VersionAndHelpAnswerAndEnd) {
  const Answer version = answer({"--hidden", "--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.text, std::string("Quillspark ") + build::kVersion + "\n");

  const Answer english = answer({"--help"});
  EXPECT_EQ(english.code, 0);
  EXPECT_TRUE(english.text.starts_with("Usage: quillspark [--hidden]\n")) << english.text;
  const Answer french = answer({"--help"}, "fr_FR.UTF-8");
  EXPECT_EQ(french.code, 0);
  EXPECT_TRUE(french.text.starts_with("Utilisation : quillspark [--hidden]\n")) << french.text;

  EXPECT_EQ(answer({"--help", "--version"}).text, english.text) << "the first one answers";
}

TEST(CommandLineTest, OtherArgumentsStartTheProgram) {
  // "-version" and "--Help" show that options match exactly, dashes and case included.
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--hidden"}, {"-version"}, {"--Help"}}) {
    const Answer started = answer(args);
    EXPECT_EQ(started.code, std::nullopt) << args.size();
    EXPECT_EQ(started.text, "");
  }
}

}  // namespace
}  // namespace qs
