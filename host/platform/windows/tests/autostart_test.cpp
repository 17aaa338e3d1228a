/*
 * Checks autostart by switching it on and off and reading back the stored command. The first test
 * changes the real setting of the user running it and leaves it off.
 */
#include <gtest/gtest.h>

#include "platform/own_executable.h"
#include "platform/windows/autostart.h"

namespace qs::platform {
namespace {

TEST(WindowsAutostartTest, TheRunValueIsSetReadAndRemoved) {
  // Starts from a known state, whatever an earlier run left.
  ASSERT_TRUE(set_autostart(false));
  EXPECT_FALSE(get_autostart());
  EXPECT_EQ(read_run_value(), std::nullopt);
  // Removing what is not there succeeds.
  EXPECT_TRUE(set_autostart(false));

  const auto executable = own_executable();
  ASSERT_TRUE(executable);
  // The second round sets a value that already exists, which must succeed and leave the same text.
  for (int time = 0; time < 2; ++time) {
    ASSERT_TRUE(set_autostart(true));
    EXPECT_TRUE(get_autostart());
    EXPECT_EQ(read_run_value(), L"\"" + executable->wstring() + L"\" --hidden");
  }

  ASSERT_TRUE(set_autostart(false));
  EXPECT_FALSE(get_autostart());
  EXPECT_EQ(read_run_value(), std::nullopt);
}

TEST(WindowsAutostartTest, TheValueQuotesThePathAndAsksForAHiddenStart) {
  EXPECT_EQ(run_value_data(L"C:\\Program Files\\Quillspark\\quillspark.exe"),
            L"\"C:\\Program Files\\Quillspark\\quillspark.exe\" --hidden");
}

}  // namespace
}  // namespace qs::platform
