/*
 * Clicks tray menu items on a real `AppContext` and compares what follows with the expected
 * actions. Window and exit actions, profile switches and emitted events all end up as text in
 * `actions`. Work posted to `switches` stays with the fake executor until `drain`, so tests can
 * look at the state before and after it runs. The profile tests vary the configuration: filled,
 * absent, empty or poisoned.
 */
#include <gtest/gtest.h>

#include "core/tests/poison.h"
#include "ipc/app_context.h"
#include "ipc/tests/fake_executor.h"
#include "ipc/tests/recording_sink.h"
#include "tray/menu_handler.h"

namespace qs::tray {
namespace {

using nlohmann::json;

struct MenuHandlerTest : ::testing::Test {
  ipc::testing::FakeExecutor executor;
  RecordingSleeper sleeper;
  AppContext app{executor, sleeper};
  ipc::SerialWorker switches{executor};
  ipc::testing::RecordingSink sink;
  std::vector<std::string> actions;
  std::size_t switched = 0;  // since the last click
  // Each switch must find exactly as many events as switches came before it: 0 for the first, 1
  // for the second. An event sent ahead of its own switch would make the count one too high.
  ProfileSwitch switch_profile = [this](std::uint8_t index) {
    EXPECT_EQ(sink.events().size(), switched++) << "told before the switch";
    actions.push_back("switch " + std::to_string(index));
  };

  MenuHandlerTest() {
    app.attach_events(&sink);
    app.set_actions({[this] { actions.push_back("show"); },
                     [this](int code) { actions.push_back("exit " + std::to_string(code)); }});
    (void)app.shared().config.with([](json& c) {
      // Covers a duplicate id, a slot already in order, and slots that are out of range, of the
      // wrong type or missing.
      c = json::parse(R"({"profiles": [
        {"id": "p1", "slot": 1}, {"id": "p3", "slot": 3}, {"id": "p3", "slot": 5},
        {"id": "p7", "slot": 7}, {"id": "p0", "slot": 0}, {"id": "pbad", "slot": "2"},
        {"id": "pbig", "slot": 256}, {"id": "pnone"}]})");
    });
  }

  void click(std::string_view id) {
    handle_menu_item(id, app, switch_profile, switches);
    executor.drain();
    // Events are appended after the drain, so `actions` lists them last whatever their real order;
    // that order is checked inside `switch_profile`.
    for (const auto& [name, payload] : sink.events()) {
      actions.push_back(json{{"name", name}, {"payload", payload}}.dump());
    }
    sink.clear();
    // Goes back to zero together with the sink, since the two counts are compared at the next
    // switch.
    switched = 0;
  }
};

TEST_F(MenuHandlerTest, PlainItems) {
  click("show");
  click("quit");
  click("auto");
  // Ids the handler does not know must leave no trace, neither an action nor an event.
  click("hdr");
  click("unknown");
  EXPECT_EQ(actions, (std::vector<std::string>{"show", "exit 0", R"({"name":"tray-auto","payload":{}})"}));
}

TEST_F(MenuHandlerTest, ProfileItemsSwitchThenTell) {
  struct Case {
    const char* id;
    std::vector<std::string> actions;
  };
  auto told = [](const char* id) {
    // The dump writes object keys in alphabetical order, hence "name" before "payload".
    return std::string(R"({"name":"tray-profile","payload":{"profileId":")") + id + "\"}}";
  };
  // The switch receives an index, one less than the slot: "p3" in slot 3 gives "switch 2".
  const Case cases[] = {
      {"profile:p1", {"switch 0", told("p1")}},
      {"profile:p3", {"switch 2", told("p3")}},  // the first with that id
      // Invalid slots take the free ones in order, as the UI layer places them: 2, then 4.
      {"profile:p7", {"switch 1", told("p7")}},
      {"profile:p0", {"switch 3", told("p0")}},
      // No slot left for these: no switch, still told.
      {"profile:pbad", {told("pbad")}},
      {"profile:pbig", {told("pbig")}},
      {"profile:pnone", {told("pnone")}},
      {"profile:gone", {told("gone")}},
      {"profile:", {told("")}},
  };
  for (const auto& c : cases) {
    actions.clear();
    click(c.id);
    EXPECT_EQ(actions, c.actions) << c.id;
  }
}

TEST_F(MenuHandlerTest, AProfileSwitchLeavesTheEventLoopAtOnce) {
  // Calls the handler directly, because `click` would drain the executor and hide what is still
  // pending.
  handle_menu_item("profile:p1", app, switch_profile, switches);
  handle_menu_item("profile:p3", app, switch_profile, switches);
  EXPECT_TRUE(actions.empty());
  EXPECT_TRUE(sink.events().empty());
  EXPECT_EQ(executor.workers.size(), 1u);  // one queue, in click order
  executor.drain();
  // The second switch also passes the fixture's count only if the first profile's event was
  // already sent.
  EXPECT_EQ(actions, (std::vector<std::string>{"switch 0", "switch 2"}));
  EXPECT_EQ(sink.payloads("tray-profile"), (std::vector<json>{{{"profileId", "p1"}}, {{"profileId", "p3"}}}));
}

// A hidden first start has no configuration yet: the listed first profiles switch the
// mouse to their slots; once profiles are configured, those ids are unknown.
TEST_F(MenuHandlerTest, FirstStartProfilesSwitchBeforeAnyConfiguration) {
  auto told = [](const char* id) {
    return std::string(R"({"name":"tray-profile","payload":{"profileId":")") + id + "\"}}";
  };
  // The fixture's profiles are still configured here, so "slot-3" is unknown: told, but no switch.
  click("profile:slot-3");
  EXPECT_EQ(actions, (std::vector<std::string>{told("slot-3")}));
  // A null configuration and an empty object must behave alike. In both, "slot-5" gives index 4,
  // while "slot-6" is not in the list and only tells.
  for (json none : {json(nullptr), json::object()}) {
    (void)app.shared().config.with([&](json& c) { c = none; });
    actions.clear();
    click("profile:slot-3");
    click("profile:slot-5");
    click("profile:slot-6");
    EXPECT_EQ(actions, (std::vector<std::string>{"switch 2", told("slot-3"), "switch 4", told("slot-5"),
                                                 told("slot-6")}))
        << none;
  }
}

// The unreadable configuration counts as none, so the first-start profiles apply: "p1" is no
// longer known and only tells, while "slot-2" switches to index 1.
TEST_F(MenuHandlerTest, PoisonedConfigurationStillTells) {
  qs::testing::poison(app.shared().config);
  click("profile:p1");
  click("profile:slot-2");
  EXPECT_EQ(actions, (std::vector<std::string>{R"({"name":"tray-profile","payload":{"profileId":"p1"}})", "switch 1",
                                               R"({"name":"tray-profile","payload":{"profileId":"slot-2"}})"}));
}

}  // namespace
}  // namespace qs::tray
