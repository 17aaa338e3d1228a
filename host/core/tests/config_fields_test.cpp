/*
 * Checks that the configuration readers accept only the exact JSON type they ask for and treat
 * everything else as missing.
 */
#include <gtest/gtest.h>

#include "core/config_fields.h"

namespace qs {
namespace {

using nlohmann::json;

TEST(ConfigFieldsTest, AutoSwitchEnabledOnlyForTheBooleanTrue) {
  EXPECT_TRUE(auto_switch_enabled({{"autoSwitch", {{"enabled", true}}}}));
  // A number that would pass as true elsewhere must not switch the feature on.
  EXPECT_FALSE(auto_switch_enabled({{"autoSwitch", {{"enabled", 1}}}}));
  EXPECT_FALSE(auto_switch_enabled({{"autoSwitch", {{"enabled", false}}}}));
  EXPECT_FALSE(auto_switch_enabled({{"autoSwitch", true}}));
  EXPECT_FALSE(auto_switch_enabled(json(nullptr)));
  EXPECT_FALSE(auto_switch_enabled(json::array()));
}

TEST(ConfigFieldsTest, NonNegativeIntegers) {
  // "big" is the largest 64-bit unsigned value, which a detour through a signed integer would
  // spoil.
  const json slots = {{"zero", 0}, {"big", 18446744073709551615ULL}, {"negative", -1},
                      {"fraction", 1.5}, {"text", "2"}, {"flag", true}};
  EXPECT_EQ(non_negative_integer(config_member(slots, "zero")), 0u);
  EXPECT_EQ(non_negative_integer(config_member(slots, "big")), 18446744073709551615ULL);
  for (const char* name : {"negative", "fraction", "text", "flag", "missing"}) {
    EXPECT_EQ(non_negative_integer(config_member(slots, name)), std::nullopt) << name;
  }
}

TEST(ConfigFieldsTest, MembersOfAnythingButAnObjectAreMissing) {
  // An array has no named members, so "0" must not act as an index.
  EXPECT_EQ(config_member(json::array({1}), "0"), nullptr);
  EXPECT_EQ(config_text(json("id"), "id", "?"), "?");
  EXPECT_EQ(config_text({{"id", 7}}, "id", "?"), "?");
  // An empty text is still a text, so the fallback stays unused.
  EXPECT_EQ(config_text({{"id", ""}}, "id", "?"), "");
}

}  // namespace
}  // namespace qs
