/*
 * Exports a tray item and its menu over D-Bus, answering the host's property reads and clicks from
 * the stored options. create() exports both objects, then asks for a bus name and watches for the
 * watcher; each of those two callbacks sets a flag and calls register_with_watcher(), which sends
 * nothing until both flags are set. A changed hover text is stored and then signalled, so that the
 * host reads the properties again. GLib holds a raw pointer to the item for its callbacks, so the
 * destructor has to withdraw them.
 */
#include "platform/linux/status_notifier.h"

#include <unistd.h>

#include <atomic>

#include "platform/linux/dbus_export.h"

namespace qs::platform {
namespace {

constexpr const char* kInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
// Serves as both the watcher's bus name and the interface of the registration call.
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

// GDBus answers for exactly what is declared here. A property added to this text also needs a
// branch in on_get_property that returns the declared type, or it falls through to the empty
// string at the end.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Activate">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Scroll">
      <arg type="i" name="delta" direction="in"/>
      <arg type="s" name="orientation" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus">
      <arg type="s" name="status"/>
    </signal>
  </interface>
</node>)xml";

// Several items may live in one process (tests do); each needs its own bus name.
std::string next_bus_name() {
  // The first item of process 4242 is called org.kde.StatusNotifierItem-4242-1, the next one ends
  // in -2. A number is not used again after its item is gone.
  static std::atomic<int> count{0};
  return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++count);
}

// An empty array has no child to take its type from, so the element type is spelled out. The
// result is a floating reference, which whoever receives it takes over.
GVariant* no_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

}  // namespace

StatusNotifierItem::StatusNotifierItem(GDBusConnection* bus, Options options)
    : bus_(GRef<GDBusConnection>::share(bus)), options_(std::move(options)), bus_name_(next_bus_name()) {}

// Only the two exports can fail here. A bus name still pending or an absent watcher is no error,
// because registration happens later from the event loop.
std::expected<std::unique_ptr<StatusNotifierItem>, std::string> StatusNotifierItem::create(
    GDBusConnection* bus, Options options) {
  std::unique_ptr<StatusNotifierItem> self(new StatusNotifierItem(bus, std::move(options)));
  // Reads the menu and handler from self, since `options` has already been moved from. The menu
  // goes out before the item, so the path in the item's Menu property already answers when a host
  // follows it.
  auto menu = DbusMenu::export_on(bus, kMenuPath, self->options_.menu, self->options_.item_clicked);
  if (!menu) return std::unexpected(menu.error());
  self->menu_ = std::move(*menu);

  // No setter is needed, as the interface declares each property read-only.
  static const GDBusInterfaceVTable vtable{on_call, on_get_property, nullptr, {}};
  auto registration = export_object(bus, kItemPath, kIntrospection, vtable, self.get());
  if (!registration) return std::unexpected(registration.error());
  self->registration_ = *registration;

  // The callbacks keep the raw pointer past the return: moving the unique_ptr out does not move
  // the item itself.
  self->name_owner_ = g_bus_own_name_on_connection(
      bus, self->bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
      +[](GDBusConnection*, const char*, gpointer data) {
        auto* item = static_cast<StatusNotifierItem*>(data);
        item->name_acquired_ = true;
        item->register_with_watcher();
      },
      nullptr, self.get(), nullptr);
  // Without a watcher the item waits, unseen, until a tray host starts one.
  self->watcher_watch_ = g_bus_watch_name_on_connection(
      bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
      +[](GDBusConnection*, const char*, const char*, gpointer data) {
        auto* item = static_cast<StatusNotifierItem*>(data);
        // Runs again whenever the watcher's name gets an owner after being gone, so a restarted
        // watcher receives a fresh registration.
        item->watcher_present_ = true;
        item->register_with_watcher();
      },
      +[](GDBusConnection*, const char*, gpointer data) {
        // With the flag cleared, a bus name acquired later sends no call to an absent watcher.
        static_cast<StatusNotifierItem*>(data)->watcher_present_ = false;
      },
      self.get(), nullptr);
  return self;
}

// Also after a failed create(), when only some of these exist.
StatusNotifierItem::~StatusNotifierItem() {
  // An id of 0 means that create() never got to that step. The callbacks that carry the item's
  // pointer are withdrawn before its memory goes, and the menu is dropped last, after the item
  // that refers to it.
  if (watcher_watch_ != 0) g_bus_unwatch_name(watcher_watch_);
  if (name_owner_ != 0) g_bus_unown_name(name_owner_);
  if (registration_ != 0) g_dbus_connection_unregister_object(bus_.get(), registration_);
  menu_.reset();
}

void StatusNotifierItem::register_with_watcher() {
  // The name and the watcher may turn up in either order. The first of the two callbacks returns
  // here and the second sends the call, so the watcher is not told of a name the item has yet to
  // own.
  if (!name_acquired_ || !watcher_present_) return;
  // A watcher that refuses leaves the item unseen; nothing else to do about it.
  g_dbus_connection_call(bus_.get(), kWatcherName, "/StatusNotifierWatcher", kWatcherName,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", bus_name_.c_str()),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

// menu_ is set in any item that create() hands out. The copy in options_ stays as it was at
// creation.
void StatusNotifierItem::set_menu(const TrayMenu& menu) { menu_->set_menu(menu); }

void StatusNotifierItem::set_hover_text(const std::string& text) {
  // An unchanged text sends no signals and so spares the host a needless read.
  if (text == options_.hover_text) return;
  // Stored before the signals go out, because the host's reads are answered from options_.
  options_.hover_text = text;
  // Title and ToolTip both carry the hover text, so both have to be announced.
  for (const char* signal : {"NewTitle", "NewToolTip"}) {
    g_dbus_connection_emit_signal(bus_.get(), nullptr, kItemPath, kInterface, signal, nullptr, nullptr);
  }
}

// The host opens the menu itself on a secondary click; the other clicks and the wheel
// mean nothing here.
void StatusNotifierItem::on_call(GDBusConnection*, const char*, const char*, const char*,
                                 const char* method, GVariant*, GDBusMethodInvocation* invocation,
                                 gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  // Answers before running the handler, so the host does not wait for whatever the handler does.
  // The empty reply fits the declared methods, as none has an out argument.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (std::string_view(method) == "Activate" && self->options_.activate) self->options_.activate();
}

GVariant* StatusNotifierItem::on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                              const char* name, GError**, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  const Options& o = self->options_;
  const std::string_view property = name;
  if (property == "Category") return g_variant_new_string("ApplicationStatus");
  if (property == "Id") return g_variant_new_string(o.id.c_str());
  if (property == "Title") return g_variant_new_string(o.hover_text.c_str());
  if (property == "Status") return g_variant_new_string("Active");
  if (property == "WindowId") return g_variant_new_int32(0);
  if (property == "IconThemePath") return g_variant_new_string(o.icon_theme_path.c_str());
  if (property == "IconName") return g_variant_new_string(o.icon_name.c_str());
  if (property == "ToolTip") {
    // The @ inserts a ready-made variant and takes over its floating reference. Icon name "app"
    // and hover text "Ready" give ("app", [], "Ready", ""): the text is the tooltip's title and
    // its body stays empty.
    return g_variant_new("(s@a(iiay)ss)", o.icon_name.c_str(), no_pixmaps(), o.hover_text.c_str(), "");
  }
  // False tells the host to send a primary click as Activate instead of opening the menu.
  if (property == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (property == "Menu") return g_variant_new_object_path(kMenuPath);
  // Catches the three pixmap properties before the string fallback, whose type would not match
  // their declaration.
  if (property.ends_with("Pixmap")) return no_pixmaps();
  return g_variant_new_string("");  // the overlay, attention icon and movie names
}

}  // namespace qs::platform
