/*
 * Runs parse_settings on a map in place of the environment, so the tests neither read nor change
 * the process's own variables. They cover an empty environment, one with every variable set, the
 * other link choices, and unusable values, which must leave the defaults standing and give a
 * warning.
 */
#include <gtest/gtest.h>

#include <map>

#include "sim/settings.h"

namespace qs::sim {
namespace {

// A name absent from the map gives null, as an unset variable does, which differs from one set to
// empty text. The returned pointers stay valid during the call because the map is neither changed
// nor destroyed before it ends.
Settings parse(const std::map<std::string, std::string>& env, std::vector<std::string>& warnings) {
  return parse_settings(
      [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      warnings);
}

TEST(Settings, DefaultsToOneWiredMouseAtFullSpeed) {
  std::vector<std::string> warnings;
  const Settings s = parse({}, warnings);
  EXPECT_EQ(s.sleep_scale, 1.0);
  EXPECT_FALSE(s.state_file);
  EXPECT_TRUE(s.wired);
  EXPECT_FALSE(s.dongle);
  EXPECT_EQ(s.battery, 60);
  // An unset variable is normal and must not be reported.
  EXPECT_TRUE(warnings.empty());
}

TEST(Settings, ReadsEveryVariable) {
  std::vector<std::string> warnings;
  const Settings s = parse({{"QUILLSPARK_SIM_SLEEP_SCALE", "0.01"},
                            {"QUILLSPARK_SIM_STATE", "/tmp/m.json"},
                            {"QUILLSPARK_SIM_LINKS", "both"},
                            {"QUILLSPARK_SIM_BATTERY", "57"},
                            {"QUILLSPARK_SIM_WINDOW_IDLE_MS", "300"}},
                           warnings);
  // The comparison is exact: the parsed text has to give the same double as the literal.
  EXPECT_EQ(s.sleep_scale, 0.01);
  EXPECT_EQ(s.state_file, "/tmp/m.json");
  EXPECT_TRUE(s.wired && s.dongle);
  EXPECT_EQ(s.battery, 57);
  EXPECT_EQ(s.window_idle_ms, 300u);
  EXPECT_TRUE(warnings.empty());

  // The wired link is on by default, so both "dongle" and "none" must switch it off, not merely
  // leave the dongle setting right.
  for (auto [links, wired, dongle] : {std::tuple{"dongle", false, true}, std::tuple{"none", false, false}}) {
    const Settings l = parse({{"QUILLSPARK_SIM_LINKS", links}}, warnings);
    EXPECT_EQ(l.wired, wired) << links;
    EXPECT_EQ(l.dongle, dongle) << links;
  }
}

TEST(Settings, UnusableValuesKeepTheirDefaultsAndSaySo) {
  struct Case {
    const char* name;
    const char* value;
    const char* warning;
  };
  // Several values sit just outside what is accepted: 0 where the number must be above 0, and 256
  // one past the largest byte. "5%" begins with a good number, so it shows that the whole text has
  // to be one.
  const Case cases[] = {
      {"QUILLSPARK_SIM_SLEEP_SCALE", "0", "QUILLSPARK_SIM_SLEEP_SCALE=\"0\" ignored: expected a number above 0"},
      {"QUILLSPARK_SIM_SLEEP_SCALE", "fast", "QUILLSPARK_SIM_SLEEP_SCALE=\"fast\" ignored: expected a number above 0"},
      {"QUILLSPARK_SIM_SLEEP_SCALE", "", "QUILLSPARK_SIM_SLEEP_SCALE=\"\" ignored: expected a number above 0"},
      {"QUILLSPARK_SIM_LINKS", "usb", "QUILLSPARK_SIM_LINKS=\"usb\" ignored: expected wired, dongle, both or none"},
      {"QUILLSPARK_SIM_BATTERY", "256", "QUILLSPARK_SIM_BATTERY=\"256\" ignored: expected an integer from 0 to 255"},
      {"QUILLSPARK_SIM_BATTERY", "5%", "QUILLSPARK_SIM_BATTERY=\"5%\" ignored: expected an integer from 0 to 255"},
      {"QUILLSPARK_SIM_WINDOW_IDLE_MS", "-5",
       "QUILLSPARK_SIM_WINDOW_IDLE_MS=\"-5\" ignored: expected a whole number of milliseconds above 0"},
  };
  for (const auto& c : cases) {
    // A new list for each case lets the comparison below prove that exactly one warning was added.
    std::vector<std::string> warnings;
    const Settings s = parse({{c.name, c.value}}, warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(s.sleep_scale, 1.0);
    EXPECT_TRUE(s.wired);
    EXPECT_EQ(s.battery, 60);
    EXPECT_FALSE(s.window_idle_ms);
  }
}

}  // namespace
}  // namespace qs::sim
