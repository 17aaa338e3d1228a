/*
 * Checks the limits read_message puts on a message: its size, its nesting depth, and that it is a
 * JSON object. Tables of named cases probe both sides of the depth limit and one byte past the
 * size limit, and compare the exact error texts.
 */
#include <gtest/gtest.h>

#include "ipc/message.h"

namespace qs::ipc {
namespace {

using nlohmann::json;

// An object holding `levels` values in all, nested as {"a":[[...[]...]]}.
std::string nested(int levels) {
  // The object itself counts as one level, hence one array fewer: nested(3) gives {"a":[[]]}.
  return "{\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

TEST(MessageTest, ReadsAnObjectWithinTheBounds) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The 1000 brackets in the last case exceed the depth limit but sit inside a string, so they
  // must not count as nesting.
  const Case cases[] = {
      {"small", R"({"cmd":"get_autostart","args":{}})"},
      {"as deep as allowed", nested(kMaxMessageDepth)},
      {"brackets inside a string", R"({"a":")" + std::string(1000, '[') + "\"}"},
  };
  for (const auto& c : cases) {
    const auto message = read_message(c.text);
    ASSERT_TRUE(message) << c.what << ": " << message.error();
    EXPECT_TRUE(message->is_object()) << c.what;
  }
  EXPECT_EQ(read_message(R"({"cmd":"x","args":{"n":[1,{"b":true}]}})").value(),
            json::parse(R"({"cmd":"x","args":{"n":[1,{"b":true}]}})"));
}

TEST(MessageTest, RefusesWhatIsTooLargeTooDeepOrNoObject) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  // Some texts break two rules, which fixes the order of the checks: the oversized one is all
  // spaces and the far too deep one never closes its brackets, yet neither may come back as "bad
  // message".
  const Case cases[] = {
      {"one byte over the size", std::string(kMaxMessageBytes + 1, ' '), "message too large (over 32 MiB)"},
      {"one level too deep", nested(kMaxMessageDepth + 1), "message nested too deeply (over 256 levels)"},
      {"far too deep", "{\"a\":" + std::string(1'000'000, '['), "message nested too deeply (over 256 levels)"},
      {"not json", "{cmd", "bad message"},
      {"an array", "[]", "bad message"},
      {"empty", "", "bad message"},
  };
  for (const auto& c : cases) {
    const auto message = read_message(c.text);
    ASSERT_FALSE(message) << c.what;
    EXPECT_EQ(message.error(), c.error) << c.what;
  }
}

}  // namespace
}  // namespace qs::ipc
