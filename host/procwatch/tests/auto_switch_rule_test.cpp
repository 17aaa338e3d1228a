/*
 * Checks the rule as a pure function, with no processes or threads: a table pairs a configuration
 * and a listing with the expected decision. The configurations are raw JSON passed through
 * read_host_config, so the table also fixes how malformed entries are read before the rule sees
 * them.
 */
#include <gtest/gtest.h>

#include "procwatch/auto_switch_rule.h"

namespace qs::procwatch {
namespace {

using nlohmann::json;

// The default's id is JSON rather than a string so that a case can pass a number.
json config_with(json profiles, json default_id = "p1") {
  return {{"autoSwitch", {{"enabled", true}, {"defaultProfileId", default_id}}},
          {"profiles", std::move(profiles)}};
}

// Three traits matter to the cases: a.exe stands in both p2 and p4, p4 has no slot, and p3 holds
// "Game.EXE" in mixed case, which a listed game.exe must not match, leaving it to p4.
const json kProfiles = json::array({
    {{"id", "p1"}, {"slot", 1}, {"apps", json::array()}},
    {{"id", "p2"}, {"slot", 2}, {"apps", {"a.exe"}}},
    {{"id", "p3"}, {"slot", 3}, {"apps", {"b.exe", "Game.EXE"}}},
    {{"id", "p4"}, {"apps", {"game.exe", "a.exe"}}},
});

TEST(AutoSwitchRuleTest, Decisions) {
  struct Case {
    const char* what;
    json config;
    std::vector<RunningProgram> running;
    std::optional<Decision> decision;
  };
  // In the case with odd elements the third profile's slot of -2 is invalid and it gets 3, so the
  // two elements before it take up slots 1 and 2, even the bare 7. Its numeric id reads as an
  // empty text. In the last case 258 must not be cut to eight bits, which would give slot 2
  // instead of the expected 1.
  const Case cases[] = {
      {"later start wins", config_with(kProfiles), {{"a.exe", 100}, {"b.exe", 200}},
       Decision{"p3", 3, "b.exe"}},
      {"order of the list does not matter", config_with(kProfiles), {{"b.exe", 200}, {"a.exe", 100}},
       Decision{"p3", 3, "b.exe"}},
      {"then the other one", config_with(kProfiles), {{"a.exe", 100}}, Decision{"p2", 2, "a.exe"}},
      {"then the default", config_with(kProfiles), {{"x.exe", 300}}, Decision{"p1", 1, std::nullopt}},
      {"equal starts keep the first met", config_with(kProfiles), {{"b.exe", 5}, {"a.exe", 5}},
       Decision{"p3", 3, "b.exe"}},
      {"a name in two profiles picks the first", config_with(kProfiles), {{"a.exe", 1}},
       Decision{"p2", 2, "a.exe"}},
      {"listed names match the normalised stored one", config_with(kProfiles), {{"game.exe", 1}},
       Decision{"p4", 4, "game.exe"}},  // a missing slot takes the first free one
      {"default naming no profile", config_with(kProfiles, "gone"), {}, std::nullopt},
      {"default that is not a text", config_with(kProfiles, 1), {}, std::nullopt},
      {"no profiles", {{"autoSwitch", {{"enabled", true}, {"defaultProfileId", "p1"}}}},
       {{"a.exe", 1}}, std::nullopt},
      {"profiles not an array", config_with(json::object()), {}, std::nullopt},
      {"odd elements and apps are passed over",
       config_with(json::array({7, {{"id", "q"}, {"apps", "a.exe"}},
                                {{"id", 3}, {"slot", -2}, {"apps", {1, "a.exe"}}}})),
       {{"a.exe", 1}}, Decision{"", 3, "a.exe"}},
      {"a slot out of range takes the first free one",
       config_with(json::array({{{"id", "p"}, {"slot", 258}, {"apps", {"a"}}}})), {{"a", 1}}, Decision{"p", 1, "a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(decide(read_host_config(c.config), c.running), c.decision) << c.what;
}

TEST(AutoSwitchRuleTest, KeyJoinsProfileAndProgram) {
  EXPECT_EQ(decision_key({"p3", 3, "b.exe"}), "p3|b.exe");
  EXPECT_EQ(decision_key({"p1", 1, std::nullopt}), "p1|");
}

}  // namespace
}  // namespace qs::procwatch
