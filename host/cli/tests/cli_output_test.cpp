/*
 * Pins the exact text people see for each command, in English or French, by giving describe_result
 * a hand-written request and answer. The status tests share one full answer, kStatus, and vary it
 * through a copy or replace it with a sparse one.
 */
#include "cli/cli_output.h"

#include <gtest/gtest.h>

namespace qs::cli {
namespace {

using nlohmann::json;

// There is no charging member here, so "(charging)" in the expected text has to follow from the
// other device fields.
const json kStatus = {
    {"device", {{"connected", true}, {"name", "KONE XP Air"}, {"via", "wired"}, {"battery", 60}, {"simulated", true}}},
    {"profile", {{"id", "p1"}, {"slot", 3}, {"name", "Arena"}}},
    {"autoSwitch", {{"enabled", true}, {"program", "game.exe"}}},
    {"deviceWrites", false},
    {"sync", {{"phase", "readonly"}, {"queue", 2}}},
};

TEST(CliOutputTest, StatusReadsAsAlignedRows) {
  // Values start one space after the longest label: "Writing to the mouse:" takes 21 columns, so
  // they begin after 22.
  EXPECT_EQ(describe_result({{"cmd", "status"}}, kStatus, Lang::en),
            "Mouse:                KONE XP Air · cable · battery 60 % (charging)\n"
            "Active profile:       3 · Arena\n"
            "Automatic switch:     on · profile held by game.exe\n"
            "Writing to the mouse: off\n"
            "Sync:                 2 change(s) not written\n");
  // `autoSwitch` and `deviceWrites` are left out on purpose: missing switches must read as off.
  const json offline = {{"device", {{"connected", false}}}, {"profile", nullptr}, {"sync", {{"phase", "offline"}}}};
  // The longest label begins with É, two bytes but one column, so padding has to count characters
  // for the rows to line up.
  EXPECT_EQ(describe_result({{"cmd", "status"}}, offline, Lang::fr),
            "Souris :                  non connectée\n"
            "Profil actif :            –\n"
            "Changement auto :         désactivé\n"
            "Écriture dans la souris : désactivé\n"
            "Synchronisation :         souris introuvable\n");
}

TEST(CliOutputTest, StatusWithoutAWindowSaysNothingKeepsTheMouseInStep) {
  json windowless = kStatus;
  windowless["sync"] = {{"phase", "windowless"}, {"queue", 0}};
  EXPECT_NE(describe_result({{"cmd", "status"}}, windowless, Lang::en)
                .find("Sync:                 no window to keep the mouse in step\n"),
            std::string::npos);
  EXPECT_NE(describe_result({{"cmd", "status"}}, windowless, Lang::fr)
                .find("Synchronisation :         aucune fenêtre pour tenir la souris à jour\n"),
            std::string::npos);
}

TEST(CliOutputTest, OtherCommandsSayWhatWasDone) {
  // The request holds only the slot, so the name "Arena" can come only from the answer.
  EXPECT_EQ(describe_result({{"cmd", "profile"}, {"slot", 3}}, kStatus["profile"], Lang::en), "Profile 3 · Arena is active\n");
  EXPECT_EQ(describe_result({{"cmd", "auto"}, {"enabled", false}}, {{"enabled", false}}, Lang::fr),
            "Changement auto de profil désactivé\n");
  EXPECT_EQ(describe_result({{"cmd", "export"}, {"path", "/tmp/a.json"}}, {{"path", "/tmp/a.json"}}, Lang::en),
            "Configuration exported to /tmp/a.json\n");
  EXPECT_EQ(describe_result({{"cmd", "show"}}, nullptr, Lang::en), "");
}

}  // namespace
}  // namespace qs::cli
