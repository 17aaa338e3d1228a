/*
 * Checks refresh_tray against a fake icon: the menu is set again only when its key changes, the
 * hover text on each call. The last key is kept in Shared beside the configuration, language and
 * status, so the tests change one of these, refresh, and count the recorded calls. Poisoned locks
 * stand for state that can no longer be read. The final test sends set_ui_lang through the
 * registry and follows it to the stored language, the refresh callback and the remembered
 * language.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/tests/poison.h"
#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "ipc/tests/fake_executor.h"
#include "tray/tray_commands.h"
#include "tray/tray_menu.h"
#include "tray/tray_refresh.h"

namespace qs::tray {
namespace {

using nlohmann::json;
using qs::testing::poison;

// Keeps the calls in order, so a test can count rebuilds as well as look at what was set.
struct FakeIcon : platform::TrayIcon {
  void set_menu(const TrayMenu& menu) override { menus.push_back(menu); }
  void set_hover_text(const std::string& text) override { hovers.push_back(text); }
  std::vector<TrayMenu> menus;
  std::vector<std::string> hovers;
};

struct TrayRefreshTest : ::testing::Test {
  Shared shared;
  FakeIcon icon;

  TrayRefreshTest() {
    (void)shared.config.with([](json& c) {
      c = {{"activeProfileId", "p1"}, {"profiles", {{{"id", "p1"}, {"name", "Default"}, {"slot", 1}}}}};
    });
  }
  void set_lang(const std::string& lang) {
    (void)shared.ui_lang.with([&](std::string& l) { l = lang; });
  }
};

TEST_F(TrayRefreshTest, RebuildsOnlyWhenTheKeyChangesButAlwaysSetsTheHoverText) {
  // No window has told the UI's language yet: the system's, as the page would start in.
  ::setenv("LANGUAGE", "fr", 1);
  refresh_tray(shared, &icon);  // the key starts empty
  refresh_tray(shared, &icon);
  ::unsetenv("LANGUAGE");
  // Both refreshes saw the same key, so only the first set a menu.
  ASSERT_EQ(icon.menus.size(), 1u);
  EXPECT_EQ(icon.menus[0][0].text, "Profils");
  set_lang("en");
  refresh_tray(shared, &icon);
  refresh_tray(shared, &icon);
  ASSERT_EQ(icon.menus.size(), 2u);
  EXPECT_EQ(icon.menus[1][0].text, "Profiles");
  // Four refreshes set the text four times, although only two of them rebuilt the menu.
  EXPECT_EQ(icon.hovers, std::vector<std::string>(4, "Quillspark · Default"));
  EXPECT_EQ(shared.menu_key.copy().value(), menu_key(read_host_config(shared.config.copy().value()), "en"));
}

TEST_F(TrayRefreshTest, HoverTextFollowsTheStatusCache) {
  set_lang("en");
  refresh_tray(shared, &icon);
  (void)shared.status.with([](StatusCache& s) { s = {100, StatusLink::wired}; });
  refresh_tray(shared, &icon);
  EXPECT_EQ(icon.hovers.back(), "Quillspark · Default · battery 100 % (charging)");
  // The battery is no part of the menu key, so the second refresh leaves the menu alone.
  EXPECT_EQ(icon.menus.size(), 1u);
}

TEST_F(TrayRefreshTest, WithoutIconOnlyTheKeyIsKept) {
  refresh_tray(shared, nullptr);
  EXPECT_FALSE(shared.menu_key.copy().value().empty());
}

TEST_F(TrayRefreshTest, PoisonedLocksReadAsEmpty) {
  poison(shared.config);
  poison(shared.ui_lang);
  poison(shared.status);
  refresh_tray(shared, &icon);
  EXPECT_EQ(icon.hovers, std::vector<std::string>{"Quillspark"});
  ASSERT_EQ(icon.menus.size(), 1u);
  // Header, five profiles, separator, auto item, separator, show and quit: 1 + 5 + 5 = 11.
  EXPECT_EQ(icon.menus[0].size(), 11u);  // as with no configuration: a first configuration's five profiles
}

TEST_F(TrayRefreshTest, PoisonedKeyRebuildsEveryTime) {
  // Without a readable last key, a refresh cannot tell that the menu is already current.
  poison(shared.menu_key);
  refresh_tray(shared, &icon);
  refresh_tray(shared, &icon);
  EXPECT_EQ(icon.menus.size(), 2u);
}

TEST(SetUiLangTest, StoresTheLanguageAndRefreshesEvenWhenPoisoned) {
  ipc::testing::FakeExecutor executor;
  RecordingSleeper sleeper;
  AppContext app(executor, sleeper);
  int refreshes = 0;
  app.set_tray_refresh([&] { ++refreshes; });
  ipc::Registry registry(executor);
  std::vector<std::string> remembered;
  register_tray_commands(registry, app, [&](const std::string& lang) { remembered.push_back(lang); });

  auto call = [&](json args) {
    // Starts as an error, so a command that does not answer fails the comparison.
    ipc::Reply reply = std::unexpected("no reply");
    registry.dispatch("set_ui_lang", args, [&](ipc::Reply r) { reply = std::move(r); });
    // Runs the queued work before returning, since the callback writes to the local reply.
    executor.drain();
    return reply;
  };
  EXPECT_EQ(call({{"lang", "fr"}}), ipc::Reply(nullptr));
  EXPECT_EQ(call({{"lang", "fr"}}), ipc::Reply(nullptr));
  EXPECT_EQ(app.shared().ui_lang.copy().value(), "fr");
  poison(app.shared().ui_lang);
  EXPECT_EQ(call({{"lang", "en"}}), ipc::Reply(nullptr));
  // The repeated language and the poisoned store count too: one refresh per call.
  EXPECT_EQ(refreshes, 3);
  EXPECT_EQ(remembered, std::vector<std::string>{"fr"}) << "only a change is kept, and a poisoned one is not";
}

}  // namespace
}  // namespace qs::tray
