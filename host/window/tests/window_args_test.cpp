/*
 * Checks the reader's accepted forms, its defaults and its refusals, passing arguments as main
 * would receive them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "window/window_args.h"

namespace qs::window {
namespace {

// Puts a program name at index 0, which the reader skips; the const_cast is fine because the
// reader does not write through argv.
std::expected<WindowArgs, std::string> read(std::vector<const char*> args) {
  args.insert(args.begin(), "quillspark-window");
  return read_window_args(static_cast<int>(args.size()), const_cast<char**>(args.data()));
}

TEST(WindowArgsTest, ReadsWhatTheResidentPasses) {
  auto args = read({"--channel-fd=3", "--idle-ms=250", "--lang=fr", "--show", "--test-saves"});
  ASSERT_TRUE(args) << args.error();
  EXPECT_EQ(args->channel_fd, 3);
  EXPECT_EQ(args->idle_ms, 250u);
  EXPECT_EQ(args->lang, "fr");
  EXPECT_TRUE(args->show && args->test_saves);
  auto plain = read({"--channel-fd=4"});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->show || plain->test_saves);
  EXPECT_EQ(plain->idle_ms, 60000u);
  EXPECT_FALSE(plain->stdio_channel);
}

TEST(WindowArgsTest, ReadsTheStandardStreamsAsTheChannel) {
  auto args = read({"--channel=stdio", "--lang=en"});
  ASSERT_TRUE(args) << args.error();
  EXPECT_TRUE(args->stdio_channel);
  // Still the default, so a descriptor of -1 is accepted once the standard streams are chosen.
  EXPECT_EQ(args->channel_fd, -1);
}

TEST(WindowArgsTest, RefusesAStartWithoutItsResidentOrWithBadNumbers) {
  // The first element spells out the vector type the other braces convert to. "--idle-ms=-1" comes
  // with a good channel, so the number alone causes that refusal.
  for (auto args : {std::vector<const char*>{}, {"--show"}, {"--channel-fd=x"}, {"--channel-fd=3", "--idle-ms=-1"},
                    {"--channel=socket"}, {"--channel="}}) {
    EXPECT_FALSE(read(args)) << (args.empty() ? "" : args.back());
  }
}

}  // namespace
}  // namespace qs::window
