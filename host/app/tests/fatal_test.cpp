/*
 * Checks in a child process that a fatal error prints its message and exits.
 */
#include <gtest/gtest.h>

#include "app/fatal.h"

namespace qs {
namespace {

TEST(FatalTest, EndsTheProcessWithTheMessageAndCodeOne) {
  EXPECT_EXIT(fatal("default icon"), ::testing::ExitedWithCode(1), "^default icon\n$");
}

}  // namespace
}  // namespace qs
