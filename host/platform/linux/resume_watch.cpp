/*
 * Calls the given callback when the machine wakes, by listening to logind's PrepareForSleep signal
 * on the system bus. watch_resumes asks for the bus without blocking, on_bus keeps the connection
 * and subscribes, and on_prepare_for_sleep picks the wake-ups out of the signals; one
 * heap-allocated Watch is handed along all three.
 */
#include "platform/resume_watch.h"

#include <gio/gio.h>

#include "core/gref.h"

namespace qs::platform {
namespace {

struct Watch {
  std::function<void()> resumed;
  GRef<GDBusConnection> bus;
};

void on_prepare_for_sleep(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                          gpointer data) {
  gboolean going_to_sleep = TRUE;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  g_variant_get(parameters, "(b)", &going_to_sleep);
  // logind sends true before the sleep and false after it, so false alone means a resume.
  if (!going_to_sleep) static_cast<Watch*>(data)->resumed();
}

void on_bus(GObject*, GAsyncResult* result, gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  watch->bus = GRef<GDBusConnection>(g_bus_get_finish(result, nullptr));
  if (!watch->bus) {
    // With no bus there is nothing to subscribe to: the watch is freed and the callback is dropped
    // unheard.
    delete watch;
    return;
  }
  // Kept for the life of the process, as the resident's own connection is.
  g_dbus_connection_signal_subscribe(watch->bus.get(), "org.freedesktop.login1", "org.freedesktop.login1.Manager",
                                     "PrepareForSleep", "/org/freedesktop/login1", nullptr,
                                     G_DBUS_SIGNAL_FLAGS_NONE, on_prepare_for_sleep, watch, nullptr);
}

}  // namespace

void watch_resumes(std::function<void()> resumed) {
  g_bus_get(G_BUS_TYPE_SYSTEM, nullptr, on_bus, new Watch{std::move(resumed), {}});
}

}  // namespace qs::platform
