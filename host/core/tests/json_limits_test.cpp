/*
 * Checks the bounds put on JSON text before it is accepted: parse_within for size and depth with
 * the exact error texts, deeper_than for values already parsed, and the wording of the limits.
 * Most cases come in pairs, one exactly at a limit and one just past it, so an off-by-one in
 * either direction fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/json_limits.h"

namespace qs {
namespace {

using nlohmann::json;

// 64 bytes and 4 levels, small enough for a case to reach either limit with a short text.
constexpr JsonLimits kSmall{64, 4};

// `levels` arrays, one inside the other.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonLimitsTest, ParsesWhatIsWithinAndSaysWhyNot) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // empty: parsed
  };
  // The quotes count towards the size: 62 letters make 64 bytes and pass, 63 make 65 and fail. The
  // 60 open brackets are within the size and never closed, yet the depth error is expected, so the
  // depth has to be noticed before the parser reaches the end of the text.
  const Case cases[] = {
      {"as deep as allowed", nested(4), ""},
      {"as large as allowed", "\"" + std::string(62, 'a') + "\"", ""},
      {"brackets inside a string", "\"" + std::string(40, '[') + "\"", ""},
      {"one level too deep", nested(5), "nested too deeply (over 4 levels)"},
      {"far too deep, cut short", std::string(60, '['), "nested too deeply (over 4 levels)"},
      {"one byte over", "\"" + std::string(63, 'a') + "\"", "too large (over 64 bytes)"},
      {"not JSON", "{\"a\":", "not JSON"},
      {"ill-formed UTF-8", "\"\xff\"", "not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto value = parse_within(c.text, kSmall);
    if (c.error.empty()) {
      ASSERT_TRUE(value) << value.error();
      EXPECT_EQ(*value, json::parse(c.text));
    } else {
      ASSERT_FALSE(value);
      EXPECT_EQ(value.error(), c.error);
    }
  }
}

TEST(JsonLimitsTest, DepthCountsLevelsOfArraysAndObjects) {
  const json scalar = 1;
  const json flat = {{"a", 1}, {"b", "x"}};
  // An object in an array in an object: three levels, the scalar inside adding none.
  const json three = {{"a", json::array({json::object({{"b", 1}})})}};
  EXPECT_FALSE(deeper_than(scalar, 0));
  // An empty array is a level already; a scalar is none.
  EXPECT_TRUE(deeper_than(json::array(), 0));
  EXPECT_FALSE(deeper_than(flat, 1));
  EXPECT_TRUE(deeper_than(three, 2));
  EXPECT_FALSE(deeper_than(three, 3));
  EXPECT_EQ(deeper_than(json::parse(nested(65)), kConfigLimits.max_depth), true);
  EXPECT_EQ(deeper_than(json::parse(nested(64)), kConfigLimits.max_depth), false);
}

TEST(JsonLimitsTest, TheLimitsTellMiB) {
  EXPECT_EQ(too_large_text(kConfigLimits), "too large (over 8 MiB)");
  EXPECT_EQ(too_deep_text(kConfigLimits), "nested too deeply (over 64 levels)");
}

// The configuration the UI saves at a first start is far within them.
TEST(JsonLimitsTest, AFirstStartsConfigurationIsWithinThem) {
  std::ifstream file(QS_GOLDEN_CONFIG);
  std::stringstream text;
  text << file.rdbuf();
  const auto config = parse_within(text.str(), kConfigLimits);
  ASSERT_TRUE(config) << config.error();
  EXPECT_FALSE(deeper_than(*config, 8));
  // Less than a hundredth of 8 MiB, so at most 83886 bytes.
  EXPECT_LT(text.str().size() * 100, kConfigLimits.max_bytes);
}

}  // namespace
}  // namespace qs
