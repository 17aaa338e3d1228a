/*
 * Gives the tray tests a message bus of their own and the means to talk over it from a single
 * thread. `PrivateBus` starts the daemon and opens connections, on which a test exports its
 * objects or a `StubWatcher`. `call` and `get_property` send requests as another program would,
 * and `pump_until` turns the main context meanwhile so that objects in the same thread can answer.
 * Replies and connections are handed over to the caller, who releases them.
 */
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qs::tray::testing {

// A private session bus (its own dbus-daemon) for the test program's life.
class PrivateBus {
 public:
  PrivateBus() {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
  }
  ~PrivateBus() {
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }
  std::string address() const { return g_test_dbus_get_bus_address(bus_); }

  // A new connection of its own, as another program would have.
  GDBusConnection* connect() const {
    GError* error = nullptr;
    // The message bus flag makes GIO introduce itself to the daemon and receive a unique name,
    // without which the connection could neither own names nor be addressed.
    GDBusConnection* c = g_dbus_connection_new_for_address_sync(
        address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    // A failed expectation does not stop the test, so the caller can still receive null.
    EXPECT_NE(c, nullptr) << (error ? error->message : "");
    g_clear_error(&error);
    return c;
  }

 private:
  GTestDBus* bus_;
};

// Runs the default main context until `done`, or gives up after five seconds.
inline bool pump_until(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  // The iteration below blocks until some source is ready. This timer wakes it about every 10 ms,
  // so `done` and the deadline are checked even when the bus is silent.
  guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool ok = true;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) {
      ok = false;
      break;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
  // The timer repeats for as long as it is attached, so it must be removed on both ways out.
  g_source_remove(tick);
  return ok;
}

// Lets pending messages be delivered when nothing specific is awaited.
inline void pump_a_while() {
  int rounds = 0;
  // The 21st check is the first to pass, after 20 iterations: about 200 ms at most when only the
  // timer wakes the loop.
  pump_until([&] { return ++rounds > 20; });
}

// A method call that waits for its reply while the main context keeps serving the
// objects exported in this same thread.
inline GVariant* call(GDBusConnection* bus, const std::string& destination, const char* path,
                      const char* interface, const char* method, GVariant* parameters) {
  // Lives on this stack frame; the callback fills it through a pointer while the loop below runs.
  struct Pending {
    bool done = false;
    GVariant* reply = nullptr;
    std::string error;
  } pending;
  // A floating `parameters` is consumed by the call, so callers can pass a fresh `g_variant_new`
  // without releasing it.
  g_dbus_connection_call(
      bus, destination.c_str(), path, interface, method, parameters, nullptr, G_DBUS_CALL_FLAGS_NONE,
      5000, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        auto* p = static_cast<Pending*>(data);
        GError* error = nullptr;
        p->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (error != nullptr) p->error = error->message;
        g_clear_error(&error);
        // Set last and on failure too, so that an error reply ends the wait instead of running
        // into the deadline.
        p->done = true;
      },
      &pending);
  EXPECT_TRUE(pump_until([&] { return pending.done; }));
  EXPECT_EQ(pending.error, "") << method;
  // Null when the call failed; otherwise the caller must unref it.
  return pending.reply;
}

inline GVariant* get_property(GDBusConnection* bus, const std::string& destination, const char* path,
                              const char* interface, const char* name) {
  GVariant* reply = call(bus, destination, path, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", interface, name));
  if (reply == nullptr) return nullptr;
  GVariant* value = nullptr;
  // Unwraps the variant inside the reply. `value` holds its own reference, so it stays valid once
  // the reply is released, and the caller must unref it.
  g_variant_get(reply, "(v)", &value);
  g_variant_unref(reply);
  return value;
}

// A tray host's watcher that only records who registered.
class StubWatcher {
 public:
  // The registration keeps `this` as its callback data, so the object must stay at one address
  // until destroyed. `bus` is kept without a reference and must outlive it.
  explicit StubWatcher(GDBusConnection* bus) : bus_(bus) {
    static const char* xml = R"(<node><interface name="org.kde.StatusNotifierWatcher">
      <method name="RegisterStatusNotifierItem"><arg type="s" name="service" direction="in"/></method>
      </interface></node>)";
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
    static const GDBusInterfaceVTable vtable{
        +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
            GDBusMethodInvocation* invocation, gpointer data) {
          const char* service = nullptr;
          // "&s" lends a pointer into `parameters`; storing it as a std::string makes the copy
          // that outlives the call.
          g_variant_get(parameters, "(&s)", &service);
          static_cast<StubWatcher*>(data)->registered.emplace_back(service);
          // A null value sends an empty reply, without which the registering item would wait until
          // its call times out.
          g_dbus_method_invocation_return_value(invocation, nullptr);
        },
        nullptr, nullptr, {}};
    registration_ = g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", node->interfaces[0],
                                                      &vtable, this, nullptr, nullptr);
    // The registration holds its own reference to the interface description, so the node can go.
    g_dbus_node_info_unref(node);
    // The name is requested after the object is registered: whoever sees the name appear can call
    // the object at once.
    owner_ = g_bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
                                          nullptr, nullptr, nullptr, nullptr);
  }
  ~StubWatcher() {
    g_bus_unown_name(owner_);
    g_dbus_connection_unregister_object(bus_, registration_);
  }

  std::vector<std::string> registered;

 private:
  GDBusConnection* bus_;
  guint registration_ = 0;
  guint owner_ = 0;
};

}  // namespace qs::tray::testing
