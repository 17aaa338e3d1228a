/*
 * Checks how a configuration, as read by read_host_config, and a language become a menu, a hover
 * text and a menu key, without an icon, bus or event loop. Menus are flattened into lines of text,
 * so one comparison covers order, check marks, ids and labels. The key tests expect a new key when
 * something visible in the menu changes and the same key otherwise, since a refresh rebuilds the
 * menu only when the key differs.
 */
#include <gtest/gtest.h>

#include "tray/tray_menu.h"

namespace qs::tray {
namespace {

using nlohmann::json;

// Menus as text, one line per item: "[x] " or "[ ] " for check items, "-" for a
// separator, "(off)" for a disabled item, then "id=text".
std::vector<std::string> lines(const TrayMenu& menu) {
  std::vector<std::string> out;
  for (const MenuItem& item : menu) {
    if (item.kind == ItemKind::separator) {
      // A separator is reduced to its mark, so its id, text and flags take no part in the
      // comparison.
      out.push_back("-");
      continue;
    }
    std::string line = item.kind == ItemKind::check ? (item.checked ? "[x] " : "[ ] ") : "";
    // The marks add up: a disabled check item would read "[ ] (off) id=text".
    if (!item.enabled) line += "(off) ";
    out.push_back(line + item.id + "=" + item.text);
  }
  return out;
}

// Out of slot order and with two profiles claiming slot 2, so both sorting and a taken slot are
// covered.
const json kConfig = json::parse(R"({
  "activeProfileId": "p2",
  "autoSwitch": {"enabled": true},
  "profiles": [
    {"id": "p3", "name": "Work", "slot": 3},
    {"id": "p1", "name": "Default", "slot": 1},
    {"id": "p2", "name": "FPS", "slot": 2},
    {"id": "p2b", "name": "Twin", "slot": 2}
  ]
})");

TEST(TrayMenuTest, EnglishSortedWithCheckMarks) {
  // p2 comes first in the array and keeps slot 2; p2b finds it taken and moves to 4, the lowest
  // slot left once 1, 2 and 3 are in use.
  EXPECT_EQ(lines(build_tray_menu(read_host_config(kConfig), "en")),
            (std::vector<std::string>{"(off) hdr=Profiles", "[ ] profile:p1=1 · Default",
                                      "[x] profile:p2=2 · FPS", "[ ] profile:p3=3 · Work",
                                      "[ ] profile:p2b=4 · Twin", "-",
                                      "[x] auto=Automatic profile switch", "-", "show=Show Quillspark",
                                      "quit=Quit"}));
}

TEST(TrayMenuTest, FrenchOnlyForFr) {
  EXPECT_EQ(lines(build_tray_menu(read_host_config(json(nullptr)), "fr")),
            (std::vector<std::string>{"(off) hdr=Profils", "[ ] profile:slot-1=1 · Profil 1",
                                      "[ ] profile:slot-2=2 · Profil 2", "[ ] profile:slot-3=3 · Profil 3",
                                      "[ ] profile:slot-4=4 · Profil 4", "[ ] profile:slot-5=5 · Profil 5", "-",
                                      "[ ] auto=Changement auto de profil", "-", "show=Afficher Quillspark",
                                      "quit=Quitter"}));
  // The match is exact: an empty, upper-case or region-tagged code falls back to English. The
  // header alone is enough to tell the languages apart.
  for (const char* lang : {"", "FR", "de", "en-US"}) {
    EXPECT_EQ(build_tray_menu(read_host_config(json(nullptr)), lang).front().text, "Profiles") << lang;
  }
}

// Odd elements take the free slots in order, as the UI layer places them, and the one
// left without a slot is not shown; without an active profile nothing is checked.
TEST(TrayMenuTest, ProfilesFromOddElements) {
  // a takes slot 4. b wants 4 too and gets 1, the element with a numeric id gets 2, the plain
  // string 3, and c, whose 1.5 is no slot, gets 5, so nothing is left for d.
  json config = {{"profiles", json::array({{{"id", "a"}, {"slot", 4}},
                                           {{"id", "b"}, {"name", ""}, {"slot", 4}},
                                           {{"id", 7}, {"name", 8}, {"slot", -1}},
                                           "text",
                                           {{"id", "c"}, {"name", "x"}, {"slot", 1.5}},
                                           {{"id", "d"}, {"name", "y"}, {"slot", 6}}})}};
  // An id of the wrong type becomes empty and a missing or wrongly typed name shows as "?", while
  // a name that is present but empty stays empty.
  EXPECT_EQ(lines(build_tray_menu(read_host_config(config), "en")),
            (std::vector<std::string>{"(off) hdr=Profiles", "[ ] profile:b=1 · ", "[ ] profile:=2 · ?",
                                      "[ ] profile:=3 · ?", "[ ] profile:a=4 · ?", "[ ] profile:c=5 · x",
                                      "-", "[ ] auto=Automatic profile switch",
                                      "-", "show=Show Quillspark", "quit=Quit"}));
}

// Before any configuration holds a profile, the five of a first configuration, by slot and
// named as the UI layer names them; nothing is checked, since none is known to be active.
TEST(TrayMenuTest, FirstStartProfilesWithoutConfiguredOnes) {
  const std::vector<std::string> first = {"(off) hdr=Profiles", "[ ] profile:slot-1=1 · Profile 1",
                                          "[ ] profile:slot-2=2 · Profile 2", "[ ] profile:slot-3=3 · Profile 3",
                                          "[ ] profile:slot-4=4 · Profile 4", "[ ] profile:slot-5=5 · Profile 5"};
  // No configuration, an empty object, an empty list and a list of the wrong type all count as
  // holding no profile. The last one names slot-1 as active, yet it must stay unchecked.
  for (json config : {json(nullptr), json::object(), json{{"profiles", json::array()}},
                      json{{"profiles", "none"}, {"activeProfileId", "slot-1"}}}) {
    const std::vector<std::string> shown = lines(build_tray_menu(read_host_config(config), "en"));
    // Stops before begin() + 6 could run past the end; six is the header plus five profiles.
    ASSERT_GE(shown.size(), first.size()) << config;
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 6), first) << config;
  }
  // Their names follow the language, so the menu is rebuilt when it changes.
  EXPECT_NE(menu_key(read_host_config(json(nullptr)), "fr"), menu_key(read_host_config(json(nullptr)), "en"));
  // Once the UI layer has saved its profiles, they alone are listed.
  EXPECT_EQ(listed_profiles(read_host_config({{"profiles", {{{"id", "p"}, {"slot", 2}}}}}), "en"),
            (std::vector<ProfileConfig>{{"p", std::nullopt, 2, {}}}));
}

TEST(TrayMenuTest, AutoSwitchCheckedOnlyForTrue) {
  for (json enabled : {json(1), json("true"), json(false)}) {
    json config = {{"autoSwitch", {{"enabled", enabled}}}};
    EXPECT_FALSE(build_tray_menu(read_host_config(config), "en")[2].checked) << enabled;
  }
}

TEST(HoverTextTest, Table) {
  struct Case {
    json config;
    std::string lang;
    StatusCache status;
    std::string text;
  };
  const json named_active = kConfig;
  // An active profile with an empty name and an active id that matches no profile both leave the
  // name out of the text.
  json empty_name = {{"activeProfileId", "p"}, {"profiles", {{{"id", "p"}, {"name", ""}}}}};
  json unknown_active = {{"activeProfileId", "zz"}, {"profiles", {{{"id", "p"}, {"name", "A"}}}}};
  // The battery part depends on the link: 80 % without one is left out, while 0 % over a dongle is
  // shown. A cable adds the charging note, and a level above 100 is cut, so 153 reads 100 %.
  const Case cases[] = {
      {named_active, "en", {80, StatusLink::none}, "Quillspark · FPS"},
      {named_active, "en", {55, StatusLink::dongle}, "Quillspark · FPS · battery 55 %"},
      {named_active, "en", {100, StatusLink::wired}, "Quillspark · FPS · battery 100 % (charging)"},
      {named_active, "fr", {80, StatusLink::wired}, "Quillspark · FPS · batterie 80 % (en charge)"},
      {named_active, "en", {153, StatusLink::dongle}, "Quillspark · FPS · battery 100 %"},
      {empty_name, "en", {}, "Quillspark"},
      {unknown_active, "en", {}, "Quillspark"},
      {json(nullptr), "fr", {0, StatusLink::dongle}, "Quillspark · batterie 0 %"},
  };
  for (const auto& c : cases) EXPECT_EQ(hover_text(read_host_config(c.config), c.lang, c.status), c.text);
}

TEST(MenuKeyTest, ChangesWithEachInput) {
  // The baseline for the checks below. Equal input has to give an equal key, or each refresh would
  // rebuild the menu.
  const std::string base = menu_key(read_host_config(kConfig), "en");
  EXPECT_EQ(menu_key(read_host_config(kConfig), "en"), base);
  // Edits a fresh copy of the configuration on each call, so the checks do not build on one
  // another, and tells whether the key differs from the English baseline.
  auto changed = [&](auto edit, std::string lang = "en") {
    json config = kConfig;
    edit(config);
    return menu_key(read_host_config(config), lang) != base;
  };
  EXPECT_TRUE(changed([](json&) {}, "fr"));
  EXPECT_TRUE(changed([](json& c) { c["activeProfileId"] = "p1"; }));
  EXPECT_TRUE(changed([](json& c) { c["autoSwitch"]["enabled"] = false; }));
  EXPECT_TRUE(changed([](json& c) { c["profiles"][0]["name"] = "Play"; }));
  // p3 moves from slot 3 to 5, and p2b, which takes the first free slot, then lands on 3 instead
  // of 4.
  EXPECT_TRUE(changed([](json& c) { c["profiles"][0]["slot"] = 5; }));
  EXPECT_TRUE(changed([](json& c) { c["profiles"][0]["id"] = "p9"; }));
  EXPECT_TRUE(changed([](json& c) { c["profiles"].erase(0); }));
  // Not shown in the menu, so no rebuild.
  EXPECT_FALSE(changed([](json& c) { c["profiles"][0]["apps"] = {"a.exe"}; }));
  // A name cannot pass for the separator between two profiles.
  json one = {{"profiles", {{{"id", "a"}, {"name", "x|b|y"}, {"slot", 1}}}}};
  // Joined with plain bars, the ids and names of both configurations would read "a|x|b|y", so the
  // key has to tell a field border from a bar inside a name.
  json two = {{"profiles", {{{"id", "a"}, {"name", "x"}, {"slot", 1}}, {{"id", "b"}, {"name", "y"}, {"slot", 1}}}}};
  EXPECT_NE(menu_key(read_host_config(one), "en"), menu_key(read_host_config(two), "en"));
}

}  // namespace
}  // namespace qs::tray
