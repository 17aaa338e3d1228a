/*
 * Feeds JSON to read_host_config and checks the HostConfig that comes back: which slot each
 * profile gets, how members of the wrong type read, which profile an id finds, and what the UI's
 * saved default holds. Slot cases share one table and are compared through slots_of, which keeps
 * the order of the profiles, so a case fails on a wrong order as well as on a wrong slot. The last
 * test reads the file at the path QS_GOLDEN_CONFIG, which the build has to define.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "core/host_config.h"

namespace qs {
namespace {

using nlohmann::json;

std::vector<std::pair<std::string, int>> slots_of(const HostConfig& config) {
  std::vector<std::pair<std::string, int>> out;
  for (const ProfileConfig& profile : config.profiles) out.emplace_back(profile.id, profile.slot);
  return out;
}

// The UI layer's rule: valid slots are kept by their first holder, the others take the
// free ones in configuration order, and a profile left without one is left out.
TEST(HostConfigTest, SlotsAsTheUiPlacesThem) {
  struct Case {
    const char* what;
    json profiles;
    std::vector<std::pair<std::string, int>> slots;
  };
  // Slots run from 1 to 5. In the second case b holds 1 before a is placed, so a gets 2 although
  // it comes first. In the third a keeps 2, c holds 1, and b, refused 2, gets 3. The value 258 is
  // there because cut to a byte it would be 2 (258 - 256) and a would take the slot from b.
  const Case cases[] = {
      {"valid slots kept", json::parse(R"([{"id": "a", "slot": 3}, {"id": "b", "slot": 1}])"), {{"a", 3}, {"b", 1}}},
      {"missing takes the first free", json::parse(R"([{"id": "a"}, {"id": "b", "slot": 1}])"), {{"a", 2}, {"b", 1}}},
      {"taken goes to the later holder's first free",
       json::parse(R"([{"id": "a", "slot": 2}, {"id": "b", "slot": 2}, {"id": "c", "slot": 1}])"),
       {{"a", 2}, {"b", 3}, {"c", 1}}},
      {"invalid ones in order",
       json::parse(R"([{"id": "a", "slot": 0}, {"id": "b", "slot": 6}, {"id": "c", "slot": -1},
                       {"id": "d", "slot": 1.5}, {"id": "e", "slot": "2"}])"),
       {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}},
      {"a whole number written with a point counts", json::parse(R"([{"id": "a", "slot": 4.0}])"), {{"a", 4}}},
      {"no byte wraps into range", json::parse(R"([{"id": "a", "slot": 258}, {"id": "b", "slot": 2}])"),
       {{"a", 1}, {"b", 2}}},
      {"no free slot left: left out",
       json::parse(R"([{"id": "a"}, {"id": "b"}, {"id": "c"}, {"id": "d"}, {"id": "e"}, {"id": "f"}])"),
       {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}},
      {"a valid slot outlasts the missing ones before it",
       json::parse(R"([{"id": "a"}, {"id": "b"}, {"id": "c"}, {"id": "d"}, {"id": "e"}, {"id": "f", "slot": 1}])"),
       {{"a", 2}, {"b", 3}, {"c", 4}, {"d", 5}, {"f", 1}}},
      {"elements that are no object still hold a slot", json::parse(R"([7, {"id": "a"}])"), {{"", 1}, {"a", 2}}},
      {"profiles not a list", json::object(), {}},
  };
  for (const auto& c : cases) {
    // The inner braces are a pair starting with a string, which the JSON library turns into an
    // object with the one member "profiles".
    EXPECT_EQ(slots_of(read_host_config({{"profiles", c.profiles}})), c.slots) << c.what;
  }
}

TEST(HostConfigTest, MembersOfOtherTypesReadAsMissing) {
  // Only the slot and "a.exe" have the expected type. Neither the number 1 nor the text "true" may
  // count as a boolean.
  const HostConfig odd = read_host_config(json::parse(R"({
    "activeProfileId": 3, "deviceWrites": 1, "autoSwitch": {"enabled": "true", "defaultProfileId": 1},
    "profiles": [{"id": 5, "name": 8, "slot": 1, "apps": [1, "a.exe", null]}]})"));
  EXPECT_EQ(odd.active_profile_id, "");
  EXPECT_FALSE(odd.device_writes);
  EXPECT_FALSE(odd.auto_switch);
  EXPECT_EQ(odd.default_profile_id, std::nullopt);
  // The profile is kept in its slot although its id and name are unusable, and the list of apps
  // loses just the elements that are no text.
  EXPECT_EQ(odd.profiles, (std::vector<ProfileConfig>{{"", std::nullopt, 1, {"a.exe"}}}));

  // A root that is no object gives an empty configuration with everything off, not an exception.
  for (const json& config : {json(nullptr), json::array(), json("text")}) {
    const HostConfig none = read_host_config(config);
    EXPECT_TRUE(none.profiles.empty() && none.active_profile_id.empty() && !none.auto_switch && !none.device_writes)
        << config;
  }
  // A bare true in place of the autoSwitch object does not switch it on: `enabled` has to be
  // inside.
  EXPECT_FALSE(read_host_config({{"autoSwitch", true}}).auto_switch);
}

TEST(HostConfigTest, ProfileByIdIsTheFirstAndNeverForAnEmptyId) {
  // The third profile has no id and so reads as one with an empty id. A plain comparison would
  // find it for "", which the lookup below must not do.
  const HostConfig config = read_host_config(json::parse(R"({"profiles": [
    {"id": "p", "name": "first", "slot": 1}, {"id": "p", "name": "second", "slot": 2}, {"slot": 3}]})"));
  ASSERT_NE(config.profile("p"), nullptr);
  EXPECT_EQ(config.profile("p")->name, "first");
  EXPECT_EQ(config.profile(""), nullptr);
  EXPECT_EQ(config.profile("q"), nullptr);
}

// The configuration the UI saves at a first start, as tests/golden/config.json keeps it.
TEST(HostConfigTest, ReadsTheUisDefaultConfiguration) {
  std::ifstream file(QS_GOLDEN_CONFIG);
  ASSERT_TRUE(file) << QS_GOLDEN_CONFIG;
  const HostConfig config = read_host_config(json::parse(file));

  // Has to stop the test on failure, since the loop indexes one profile for each slot.
  ASSERT_EQ(config.profiles.size(), kProfileSlots);
  for (std::uint8_t i = 0; i < kProfileSlots; ++i) {
    const ProfileConfig& profile = config.profiles[i];
    // Slots count from 1 and the list from 0: profiles[0] is in slot 1 and named "Profile 1".
    EXPECT_EQ(profile.slot, i + 1);
    EXPECT_EQ(profile.name, "Profile " + std::to_string(i + 1));
    EXPECT_FALSE(profile.id.empty());
    EXPECT_TRUE(profile.apps.empty());
  }
  EXPECT_EQ(config.active_profile_id, config.profiles[0].id);
  EXPECT_TRUE(config.auto_switch);
  EXPECT_EQ(config.default_profile_id, config.profiles[0].id);
  EXPECT_FALSE(config.device_writes);
}

}  // namespace
}  // namespace qs
