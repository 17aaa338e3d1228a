/*
 * Runs the tray on a private D-Bus and checks it from outside, as a desktop's tray host would see
 * it. The fixture opens two connections to one bus: one carries the tray's item, the other plays
 * the client, so menu reads, clicks and property reads cross the bus. What the tray does in answer
 * goes to one locked log, written from the event loop and from the profile worker. A typical test
 * creates the tray, learns the item's bus name from a stub watcher, acts, and then pumps the event
 * loop until the log or a signal counter shows the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "ipc/app_context.h"
#include "mouse/switch_profile.h"
#include "platform/linux/glib_executor.h"
#include "sim/emulator.h"
#include "platform/linux/status_notifier.h"
#include "tray/tests/dbus_test_bus.h"
#include "tray/tray.h"

namespace qs::tray {
namespace {

using nlohmann::json;
using testing::call;
using testing::get_property;
using testing::pump_until;
using testing::StubWatcher;

constexpr const char* kItem = "org.kde.StatusNotifierItem";
constexpr const char* kMenu = "com.canonical.dbusmenu";

struct Shown {
  std::int32_t number;
  std::string line;  // as in the menu tests: "[x] text", "-", "(off) text"
};

// Reads the menu the way a tray host does.
std::vector<Shown> read_menu(GDBusConnection* client, const std::string& item) {
  // The list ends at the null, so it is empty, which asks for all properties; with parent 0 and
  // depth -1 the whole tree comes back.
  const char* wanted[] = {nullptr};
  GVariant* reply = call(client, item, "/MenuBar", kMenu, "GetLayout",
                         g_variant_new("(ii^as)", 0, -1, wanted));
  std::vector<Shown> out;
  if (reply == nullptr) return out;
  // Child 0 is the layout's revision; child 1 is the root item, a triple of number, properties and
  // children.
  GVariant* root = g_variant_get_child_value(reply, 1);
  GVariant* children = g_variant_get_child_value(root, 2);
  for (gsize i = 0; i < g_variant_n_children(children); ++i) {
    GVariant* boxed = g_variant_get_child_value(children, i);
    GVariant* child = g_variant_get_variant(boxed);
    gint32 number = 0;
    GVariant* props = nullptr;
    // The @ hands over a reference to the dictionary, released at the end of the pass. The null
    // skips the child's own children, so only the top level is read.
    g_variant_get(child, "(i@a{sv}av)", &number, &props, nullptr);
    const char* type = nullptr;
    // A lookup that finds no key leaves its variable alone, so these initial values stand for what
    // the menu omits: an enabled item without a check mark.
    const char* label = "";
    const char* toggle = nullptr;
    gint32 state = 0;
    gboolean enabled = TRUE;
    // "&s" borrows from props, so type, label and toggle are valid only until props is released;
    // the line is built and stored before that.
    g_variant_lookup(props, "type", "&s", &type);
    g_variant_lookup(props, "label", "&s", &label);
    g_variant_lookup(props, "toggle-type", "&s", &toggle);
    g_variant_lookup(props, "toggle-state", "i", &state);
    g_variant_lookup(props, "enabled", "b", &enabled);
    // A disabled header labelled Profils becomes "(off) Profils"; a separator without a label
    // stays "-".
    std::string line = type != nullptr ? "-" : "";
    if (toggle != nullptr) line += state == 1 ? "[x] " : "[ ] ";
    if (!enabled) line += "(off) ";
    out.push_back({number, line + label});
    g_variant_unref(props);
    g_variant_unref(child);
    g_variant_unref(boxed);
  }
  g_variant_unref(children);
  g_variant_unref(root);
  g_variant_unref(reply);
  return out;
}

std::vector<std::string> lines(const std::vector<Shown>& menu) {
  std::vector<std::string> out;
  for (const auto& s : menu) out.push_back(s.line);
  return out;
}

std::string text_property(GDBusConnection* client, const std::string& item, const char* name) {
  GVariant* value = get_property(client, item, "/StatusNotifierItem", kItem, name);
  if (value == nullptr) return "<none>";
  g_autofree char* printed = g_variant_print(value, FALSE);
  // Both branches point into memory that is released on the way out, so the text is copied first.
  std::string text = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ||
                             g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)
                         ? g_variant_get_string(value, nullptr)
                         : printed;
  g_variant_unref(value);
  return text;
}

// What the tray did, in order; profile switches write to it from worker threads.
class Log {
 public:
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  // Returns a copy taken under the lock, so a test can walk it while a worker is still adding
  // lines.
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Turns an event into one log line of name, space and payload: tray-auto with an empty object
// reads "tray-auto {}".
struct RecordingSink : ipc::EventSink {
  void emit(std::string_view name, const json& payload) noexcept override {
    log->add(std::string(name) + " " + payload.dump());
  }
  // Borrowed; the fixture's constructor sets it before the sink is attached.
  Log* log;
};

// Tests share the bus, but each gets its own connections, log and configuration, so nothing logged
// in one test shows up in the next.
class TrayDbusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bus_ = new testing::PrivateBus(); }
  static void TearDownTestSuite() {
    delete bus_;
    bus_ = nullptr;
  }

  TrayDbusTest() {
    tray_bus = bus_->connect();
    client = bus_->connect();
    sink.log = &log;
    app.attach_events(&sink);
    app.set_actions({[this] { log.add("show"); }, [this](int code) { log.add("exit " + std::to_string(code)); }});
    (void)app.shared().config.with([](json& c) {
      // The profiles are not in slot order, so a menu that starts with Default shows that it sorts
      // by slot and not by array position.
      c = json::parse(R"({"activeProfileId": "p2", "autoSwitch": {"enabled": true}, "profiles": [
        {"id": "p2", "name": "My_Game", "slot": 2}, {"id": "p1", "name": "Default", "slot": 1},
        {"id": "p3", "name": "Work", "slot": 3}]})");
    });
  }
  // The tray goes first, while its connection and the app it refers to still exist. Pumping lets
  // work already queued on the loop run before the connections are released.
  ~TrayDbusTest() override {
    tray.reset();
    watcher.reset();
    testing::pump_a_while();
    g_object_unref(client);
    g_object_unref(tray_bus);
  }

  // Without an argument, a switch only logs its zero-based index, so slot 3 gives "switch 2". The
  // assertion leaves this helper, not the calling test, so on failure tray stays null.
  void create_tray(ProfileSwitch switch_profile = {}) {
    if (!switch_profile) {
      switch_profile = [this](std::uint8_t index) { log.add("switch " + std::to_string(index)); };
    }
    auto created = Tray::create(app, on_tray_bus(), std::move(switch_profile));
    ASSERT_TRUE(created.has_value()) << created.error();
    tray = std::move(*created);
  }

  // The item on the tray's own connection, as on the session bus.
  IconMaker on_tray_bus() {
    return [this](platform::TrayIconOptions options) {
      return platform::status_notifier_on(tray_bus, "/icons/here", std::move(options));
    };
  }
  // As where no session bus runs.
  static platform::TrayIconResult no_icon(platform::TrayIconOptions) { return nullptr; }

  // One round trip to the tray's menu, handled on the event loop: what the tray was
  // asked to do before has been done, and what it sent before has arrived here.
  void sync() {
    GVariant* version = get_property(client, g_dbus_connection_get_unique_name(tray_bus), "/MenuBar", kMenu,
                                     "Version");
    if (version != nullptr) g_variant_unref(version);
  }

  // The item's bus name, as the watcher learnt it.
  std::string registered_item() {
    // The watcher is made at the first call, so an item created earlier starts without one; a test
    // that needs it from the start sets it beforehand.
    if (!watcher) watcher = std::make_unique<StubWatcher>(client);
    EXPECT_TRUE(pump_until([&] { return !watcher->registered.empty(); }));
    // After a timeout the expectation has already failed, and the empty name avoids calling back()
    // on an empty vector.
    return watcher->registered.empty() ? "" : watcher->registered.back();
  }

  // Takes the menu's own number for an item, as read_menu returns it, not the text id that the
  // menu handler works with. A profile switch may still be running when the reply is here, hence
  // log_of.
  void click(const std::string& item, std::int32_t number) {
    GVariant* reply = call(client, item, "/MenuBar", kMenu, "Event",
                           g_variant_new("(isvu)", number, "clicked", g_variant_new_string(""), 0u));
    if (reply != nullptr) g_variant_unref(reply);
  }

  static testing::PrivateBus* bus_;
  GDBusConnection* tray_bus = nullptr;
  GDBusConnection* client = nullptr;
  platform::GlibExecutor executor = platform::GlibExecutor::create().value();
  RecordingSleeper sleeper;
  AppContext app{executor, sleeper};
  // Separate from app: only the emulated mouse test hands it to a profile switch.
  GuardedDevice device;
  Log log;

  // Profile items finish on a worker: waits for the log to hold `count` lines.
  std::vector<std::string> log_of(std::size_t count) {
    // Waits for at least count lines, so surplus lines that have arrived by then still reach the
    // caller's comparison.
    EXPECT_TRUE(pump_until([&] { return log.lines().size() >= count; }));
    return log.lines();
  }
  RecordingSink sink;
  std::unique_ptr<StubWatcher> watcher;
  std::unique_ptr<Tray> tray;
};

testing::PrivateBus* TrayDbusTest::bus_ = nullptr;

TEST_F(TrayDbusTest, RegistersOnceAWatcherAppearsAndDescribesItself) {
  create_tray();
  sync();  // no watcher yet: the item waits
  const std::string item = registered_item();
  // Stops on an empty name, since the property reads below need a destination.
  ASSERT_TRUE(g_str_has_prefix(item.c_str(), "org.kde.StatusNotifierItem-")) << item;

  EXPECT_EQ(text_property(client, item, "Id"), "main-tray");
  EXPECT_EQ(text_property(client, item, "Title"), "Quillspark");
  EXPECT_EQ(text_property(client, item, "IconName"), "com.dervel.quillspark");
  EXPECT_EQ(text_property(client, item, "IconThemePath"), "/icons/here");
  EXPECT_EQ(text_property(client, item, "Menu"), "/MenuBar");
  EXPECT_EQ(text_property(client, item, "ItemIsMenu"), "false");
  EXPECT_EQ(text_property(client, item, "ToolTip"), "('com.dervel.quillspark', [], 'Quillspark', '')");
}

TEST_F(TrayDbusTest, MenuStartsInFrenchThenFollowsTheLanguage) {
  create_tray();
  const std::string item = registered_item();
  // A single underscore in a menu label marks an access key, so My_Game has to travel as My__Game.
  // Slots 1 to 3 come in order although the configuration starts with slot 2, and p2 is checked as
  // the active profile.
  EXPECT_EQ(lines(read_menu(client, item)),
            (std::vector<std::string>{"(off) Profils", "[ ] 1 · Default", "[x] 2 · My__Game", "[ ] 3 · Work",
                                      "-", "[x] Changement auto de profil", "-", "Afficher Quillspark",
                                      "Quitter"}));

  int layout_updates = 0;
  // The counter is a local passed by address, so the subscription has to end before the test
  // returns. The plus turns the lambda into the plain function pointer that the C call expects.
  guint subscription = g_dbus_connection_signal_subscribe(
      client, nullptr, kMenu, "LayoutUpdated", "/MenuBar", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*, gpointer n) {
        ++*static_cast<int*>(n);
      },
      &layout_updates, nullptr);
  sync();  // the bus now routes the signal here
  (void)app.shared().ui_lang.with([](std::string& lang) { lang = "en"; });
  app.refresh_tray();
  EXPECT_TRUE(pump_until([&] { return layout_updates == 1; }));
  EXPECT_EQ(lines(read_menu(client, item)),
            (std::vector<std::string>{"(off) Profiles", "[ ] 1 · Default", "[x] 2 · My__Game", "[ ] 3 · Work",
                                      "-", "[x] Automatic profile switch", "-", "Show Quillspark", "Quit"}));
  app.refresh_tray();  // same key: no new layout
  // A signal sent by this refresh would arrive ahead of the reply, so a count still at 1 means
  // that none was sent.
  sync();
  EXPECT_EQ(layout_updates, 1);
  g_dbus_connection_signal_unsubscribe(client, subscription);
}

TEST_F(TrayDbusTest, ClicksReachTheMenuHandler) {
  create_tray();
  const std::string item = registered_item();
  auto menu = read_menu(client, item);
  std::map<std::string, std::int32_t> number;
  // Items are looked up by their visible text; a text missing from the menu would give 0 through
  // operator[], which is the root's number.
  for (const auto& shown : menu) number[shown.line] = shown.number;

  // The header is disabled, so this click must leave no line behind.
  click(item, number["(off) Profils"]);
  click(item, number["[ ] 1 · Default"]);
  click(item, number["[ ] 3 · Work"]);
  click(item, number["[x] Changement auto de profil"]);
  click(item, number["Afficher Quillspark"]);
  click(item, number["Quitter"]);
  // Loop and worker write at the same time, so only the order within each group is fixed.
  std::vector<std::string> on_the_loop, on_a_worker;
  // Two profile picks give two lines each, a switch and an event, and the three other items give
  // one each: 2 * 2 + 3 = 7.
  for (const auto& line : log_of(7)) {
    const bool profile = line.starts_with("switch") || line.starts_with("tray-profile");
    (profile ? on_a_worker : on_the_loop).push_back(line);
  }
  EXPECT_EQ(on_a_worker, (std::vector<std::string>{"switch 0", R"(tray-profile {"profileId":"p1"})", "switch 2",
                                                   R"(tray-profile {"profileId":"p3"})"}));
  EXPECT_EQ(on_the_loop, (std::vector<std::string>{"tray-auto {}", "show", "exit 0"}));

  // A click read from the menu before it was rebuilt still reaches its item.
  log.clear();
  (void)app.shared().ui_lang.with([](std::string& lang) { lang = "en"; });
  app.refresh_tray();
  sync();
  click(item, number["Quitter"]);
  click(item, number["[ ] 1 · Default"]);
  auto after = log_of(3);
  // One line comes from the loop and two from the worker, so their order can vary; sorting makes
  // the comparison stable.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (std::vector<std::string>{"exit 0", "switch 0", R"(tray-profile {"profileId":"p1"})"}));
}

// Ids a caller sends to GetGroupProperties or EventGroup are taken once each and only
// up to the cap, so no caller makes the menu answer or click without end.
TEST_F(TrayDbusTest, GroupCallsTakeEachIdOnceAndNoMoreThanTheCap) {
  create_tray();
  const std::string item = registered_item();
  std::map<std::string, std::int32_t> number;
  for (const auto& shown : read_menu(client, item)) number[shown.line] = shown.number;
  const std::int32_t header = number["(off) Profils"];
  const std::int32_t profile = number["[ ] 1 · Default"];
  const std::int32_t sentinel = number["[ ] 3 · Work"];
  // Has to be a number that no menu item carries.
  constexpr std::int32_t kUnknown = 99999;
  // Fills the cap exactly with one repeated unknown id, so the profile added next is the first id
  // past it. Repeats use up the cap too, or the profile would still be reached.
  std::vector<std::int32_t> past_the_cap(platform::DbusMenu::kMaxIds, kUnknown);
  past_the_cap.push_back(profile);

  struct Case {
    const char* name;
    const char* method;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> answered;  // items described, or ids reported unknown
    int clicks;                          // of the profile item
  };
  // The first case names the profile three times and the header once, and gets two descriptions in
  // order of first mention. Unknown ids are left out of a properties reply, but EventGroup reports
  // them, once each.
  const Case cases[] = {
      {"properties asked three times", "GetGroupProperties", {profile, profile, header, profile}, {profile, header}, 0},
      {"properties past the cap", "GetGroupProperties", past_the_cap, {}, 0},
      {"a click sent three times", "EventGroup", {profile, kUnknown, profile, kUnknown, profile}, {kUnknown}, 1},
      {"a click past the cap", "EventGroup", past_the_cap, {kUnknown}, 0},
  };
  for (const auto& c : cases) {
    log.clear();
    GVariant* parameters = nullptr;
    if (std::string_view(c.method) == "GetGroupProperties") {
      const char* all[] = {nullptr};
      parameters = g_variant_new("(@ai^as)",
                                 g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, c.ids.data(), c.ids.size(),
                                                           sizeof(std::int32_t)),
                                 all);
    } else {
      GVariantBuilder events;
      g_variant_builder_init(&events, G_VARIANT_TYPE("a(isvu)"));
      for (std::int32_t id : c.ids) {
        g_variant_builder_add(&events, "(isvu)", id, "clicked", g_variant_new_string(""), 0u);
      }
      // Passing the builder ends it and moves its contents into the tuple, so it needs no clearing
      // of its own.
      parameters = g_variant_new("(a(isvu))", &events);
    }
    GVariant* reply = call(client, item, "/MenuBar", kMenu, c.method, parameters);
    ASSERT_NE(reply, nullptr) << c.name;
    std::vector<std::int32_t> answered;
    GVariant* list = g_variant_get_child_value(reply, 0);
    for (gsize i = 0; i < g_variant_n_children(list); ++i) {
      gint32 id = 0;
      // GetGroupProperties answers with pairs of id and properties, EventGroup with plain ids.
      if (g_variant_is_of_type(list, G_VARIANT_TYPE("ai"))) {
        g_variant_get_child(list, i, "i", &id);
      } else {
        g_variant_get_child(list, i, "(i@a{sv})", &id, nullptr);
      }
      answered.push_back(id);
    }
    g_variant_unref(list);
    g_variant_unref(reply);
    EXPECT_EQ(answered, c.answered) << c.name;

    // Profile clicks are served in order: once this one is, every earlier one was.
    click(item, sentinel);
    // The sentinel adds a switch line and an event line, and so does a served profile click: with
    // one click that makes 2 * 1 + 2 = 4 lines.
    const auto lines = log_of(2 * static_cast<std::size_t>(c.clicks) + 2);
    EXPECT_EQ(std::ranges::count(lines, "switch 0"), c.clicks) << c.name;
    EXPECT_EQ(lines.back(), R"(tray-profile {"profileId":"p3"})") << c.name;
  }
}

// A slot that cannot be read counts as closed.
bool mouse_open(GuardedDevice& device) {
  return device.with([](DeviceSlot& slot) { return slot.has_value(); }).value_or(false);
}

// Uses the real profile switch instead of the logging one, so a click adds only its event line to
// the log, and the effect is read from the emulator.
TEST_F(TrayDbusTest, ProfileItemsSwitchTheEmulatedMouse) {
  // The emulator is reached through free functions and not through the fixture, so its state is
  // reset before use.
  sim::reset();
  const int cable = sim::plug(sim::Link::wired);
  create_tray([this](std::uint8_t index) { (void)mouse::switch_profile(device, sleeper, index); });
  const std::string item = registered_item();
  std::map<std::string, std::int32_t> number;
  for (const auto& shown : read_menu(client, item)) number[shown.line] = shown.number;

  click(item, number["[x] 2 · My__Game"]);
  // The event comes after the switch, so once its line is there the emulated mouse can be
  // inspected. Slot 2 is index 1, and slot 3 below is index 2.
  log_of(1);
  EXPECT_EQ(sim::memory().active, 1);
  EXPECT_TRUE(mouse_open(device));

  click(item, number["[ ] 3 · Work"]);
  log_of(2);
  EXPECT_EQ(sim::memory().active, 2);

  sim::unplug(cable);
  click(item, number["[ ] 1 · Default"]);  // no mouse: still told, the slot emptied
  EXPECT_EQ(log_of(3), (std::vector<std::string>{R"(tray-profile {"profileId":"p2"})", R"(tray-profile {"profileId":"p3"})",
                                           R"(tray-profile {"profileId":"p1"})"}));
  EXPECT_FALSE(mouse_open(device));
}

// Only Activate may show the window; a line from SecondaryActivate as well would make the log
// longer than the single entry expected.
TEST_F(TrayDbusTest, LeftClickShowsTheWindow) {
  create_tray();
  const std::string item = registered_item();
  GVariant* reply = call(client, item, "/StatusNotifierItem", kItem, "Activate", g_variant_new("(ii)", 10, 20));
  if (reply != nullptr) g_variant_unref(reply);
  reply = call(client, item, "/StatusNotifierItem", kItem, "SecondaryActivate", g_variant_new("(ii)", 10, 20));
  if (reply != nullptr) g_variant_unref(reply);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"show"});
}

TEST_F(TrayDbusTest, HoverTextFollowsTheStatusCache) {
  watcher = std::make_unique<StubWatcher>(client);  // already there when the item starts
  create_tray();
  const std::string item = registered_item();
  int tooltips = 0;
  guint subscription = g_dbus_connection_signal_subscribe(
      client, nullptr, kItem, "NewToolTip", "/StatusNotifierItem", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*, gpointer n) {
        ++*static_cast<int*>(n);
      },
      &tooltips, nullptr);
  sync();  // the bus now routes the signal here

  (void)app.shared().status.with([](StatusCache& s) { s = {100, StatusLink::wired}; });
  app.refresh_tray();
  EXPECT_TRUE(pump_until([&] { return tooltips == 1; }));
  // The title carries the hover text: the active profile, then the battery. The underscore stays
  // single here, as this is not a menu label.
  EXPECT_EQ(text_property(client, item, "Title"), "Quillspark · My_Game · battery 100 % (charging)");
  g_dbus_connection_signal_unsubscribe(client, subscription);
}

TEST_F(TrayDbusTest, ASecondIconOnOneConnectionIsRefusedCleanly) {
  create_tray();
  int criticals = 0;
  // Counts critical messages from GLib while the second icon is made: the refusal has to come back
  // as an error value, without a complaint from the library. The handler points at a local, so it
  // is removed right after.
  const guint handler = g_log_set_handler(
      "GLib-GIO", G_LOG_LEVEL_CRITICAL,
      +[](const char*, GLogLevelFlags, const char*, gpointer n) { ++*static_cast<int*>(n); }, &criticals);
  auto second = Tray::create(app, on_tray_bus(), [](std::uint8_t) {});
  g_log_remove_handler("GLib-GIO", handler);
  ASSERT_FALSE(second.has_value());
  EXPECT_NE(second.error(), "");
  EXPECT_EQ(criticals, 0);
}

// no_icon yields a null icon and not an error, so create succeeds. A refresh then has nothing to
// draw but still stores the menu key.
TEST_F(TrayDbusTest, WithoutABusTheRefreshOnlyKeepsTheKey) {
  auto created = Tray::create(app, no_icon, [](std::uint8_t) {});
  ASSERT_TRUE(created.has_value());
  app.refresh_tray();
  // The refresh is posted to the event loop, so the key appears only after pumping.
  EXPECT_TRUE(pump_until([&] { return !app.shared().menu_key.copy().value().empty(); }));
}

}  // namespace
}  // namespace qs::tray
