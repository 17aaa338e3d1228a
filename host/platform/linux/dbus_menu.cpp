#include "platform/linux/dbus_menu.h"

#include <algorithm>

#include "platform/linux/dbus_export.h"

namespace qs::platform {
namespace {

constexpr const char* kInterface = "com.canonical.dbusmenu";

constexpr const char* kIntrospection = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// The host draws "_" as a mnemonic mark unless doubled.
std::string label(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '_') out += '_';
  }
  return out;
}

template <class T>
void add_once(std::vector<T>& list, T value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

// The first DbusMenu::kMaxIds elements, each once.
std::vector<std::string> strings(GVariant* array) {
  std::vector<std::string> out;
  const gsize count = std::min<gsize>(g_variant_n_children(array), DbusMenu::kMaxIds);
  for (gsize i = 0; i < count; ++i) {
    const char* text = nullptr;
    g_variant_get_child(array, i, "&s", &text);
    add_once(out, std::string(text));
  }
  return out;
}

std::vector<std::int32_t> numbers(GVariant* array) {
  std::vector<std::int32_t> out;
  gsize count = 0;
  const auto* all = static_cast<const gint32*>(g_variant_get_fixed_array(array, &count, sizeof(gint32)));
  for (gsize i = 0; i < std::min<gsize>(count, DbusMenu::kMaxIds); ++i) add_once(out, std::int32_t{all[i]});
  return out;
}

}  // namespace

DbusMenu::DbusMenu(GDBusConnection* bus, std::string path, ItemHandler clicked)
    : bus_(GRef<GDBusConnection>::share(bus)), path_(std::move(path)), clicked_(std::move(clicked)) {}

std::expected<std::unique_ptr<DbusMenu>, std::string> DbusMenu::export_on(
    GDBusConnection* bus, const char* path, const TrayMenu& menu, ItemHandler clicked) {
  std::unique_ptr<DbusMenu> self(new DbusMenu(bus, path, std::move(clicked)));
  self->assign(menu);
  static const GDBusInterfaceVTable vtable{on_call, on_get_property, nullptr, {}};
  auto registration = export_object(bus, path, kIntrospection, vtable, self.get());
  if (!registration) return std::unexpected(registration.error());
  self->registration_ = *registration;
  return self;
}

DbusMenu::~DbusMenu() {
  if (registration_ != 0) g_dbus_connection_unregister_object(bus_.get(), registration_);
}

void DbusMenu::assign(const TrayMenu& menu) {
  entries_.clear();
  for (const MenuItem& item : menu) {
    // Separators carry no id and cannot be clicked: a fresh number each time does.
    const std::int32_t number =
        item.id.empty() ? next_number_ : numbers_.try_emplace(item.id, next_number_).first->second;
    if (number == next_number_) ++next_number_;
    entries_.push_back({number, item});
  }
}

void DbusMenu::set_menu(const TrayMenu& menu) {
  assign(menu);
  ++revision_;
  g_dbus_connection_emit_signal(bus_.get(), nullptr, path_.c_str(), kInterface, "LayoutUpdated",
                                g_variant_new("(ui)", revision_, 0), nullptr);
}

const DbusMenu::Entry* DbusMenu::find(std::int32_t number) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.number == number; });
  return it == entries_.end() ? nullptr : &*it;
}

GVariant* DbusMenu::properties(std::int32_t number, const std::vector<std::string>& wanted) const {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  auto add = [&](const char* name, GVariant* value) {
    if (wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end()) {
      g_variant_builder_add(&builder, "{sv}", name, value);
    } else {
      g_variant_unref(g_variant_ref_sink(value));
    }
  };
  if (number == 0) {
    add("children-display", g_variant_new_string("submenu"));
  } else if (const Entry* entry = find(number)) {
    const MenuItem& item = entry->item;
    if (item.kind == ItemKind::separator) {
      add("type", g_variant_new_string("separator"));
    } else {
      add("label", g_variant_new_string(label(item.text).c_str()));
      add("enabled", g_variant_new_boolean(item.enabled));
      if (item.kind == ItemKind::check) {
        add("toggle-type", g_variant_new_string("checkmark"));
        add("toggle-state", g_variant_new_int32(item.checked ? 1 : 0));
      }
    }
  }
  return g_variant_builder_end(&builder);
}

// Items have no children of their own: only the root holds any.
GVariant* DbusMenu::layout(std::int32_t parent, std::int32_t depth,
                           const std::vector<std::string>& wanted) const {
  GVariantBuilder children;
  g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
  if (parent == 0 && depth != 0) {
    for (const Entry& entry : entries_) {
      g_variant_builder_add(&children, "v", layout(entry.number, 0, wanted));
    }
  }
  return g_variant_new("(i@a{sv}av)", parent, properties(parent, wanted), &children);
}

void DbusMenu::clicked(std::int32_t number) {
  const Entry* entry = find(number);
  if (entry == nullptr || entry->item.kind == ItemKind::separator || !entry->item.enabled) return;
  const std::string id = entry->item.id;  // the handler may replace the menu
  clicked_(id);
}

void DbusMenu::on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<DbusMenu*>(data);
  const std::string_view name = method;
  auto known = [self](std::int32_t number) { return number == 0 || self->find(number) != nullptr; };

  if (name == "GetLayout") {
    gint32 parent = 0;
    gint32 depth = 0;
    GVariant* wanted = nullptr;
    g_variant_get(parameters, "(ii@as)", &parent, &depth, &wanted);
    auto names = strings(wanted);
    g_variant_unref(wanted);
    if (!known(parent)) {
      g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error.UnknownId",
                                                 "unknown menu item");
      return;
    }
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(u@(ia{sv}av))", self->revision_, self->layout(parent, depth, names)));
  } else if (name == "GetGroupProperties") {
    GVariant* ids = nullptr;
    GVariant* wanted = nullptr;
    g_variant_get(parameters, "(@ai@as)", &ids, &wanted);
    auto numbers_asked = numbers(ids);
    auto names = strings(wanted);
    g_variant_unref(ids);
    g_variant_unref(wanted);
    if (numbers_asked.empty()) {
      for (const Entry& entry : self->entries_) numbers_asked.push_back(entry.number);
    }
    GVariantBuilder out;
    g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
    for (std::int32_t number : numbers_asked) {
      if (known(number)) g_variant_builder_add(&out, "(i@a{sv})", number, self->properties(number, names));
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &out));
  } else if (name == "GetProperty") {
    gint32 number = 0;
    const char* property = nullptr;
    g_variant_get(parameters, "(i&s)", &number, &property);
    GVariant* all = known(number) ? self->properties(number, {property}) : nullptr;
    GVariant* value = all != nullptr ? g_variant_lookup_value(all, property, nullptr) : nullptr;
    if (all != nullptr) g_variant_unref(g_variant_ref_sink(all));
    if (value == nullptr) {
      g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error.UnknownId",
                                                 "unknown menu item or property");
      return;
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    g_variant_unref(value);
  } else if (name == "Event") {
    gint32 number = 0;
    const char* event = nullptr;
    g_variant_get(parameters, "(i&svu)", &number, &event, nullptr, nullptr);
    const bool click = std::string_view(event) == "clicked";
    // The host is not kept waiting while the click is handled.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (click) self->clicked(number);
  } else if (name == "EventGroup") {
    GVariant* events = g_variant_get_child_value(parameters, 0);
    std::vector<std::int32_t> clicks;
    std::vector<std::int32_t> unknown;
    const gsize count = std::min<gsize>(g_variant_n_children(events), kMaxIds);
    for (gsize i = 0; i < count; ++i) {
      gint32 number = 0;
      const char* event = nullptr;
      g_variant_get_child(events, i, "(i&svu)", &number, &event, nullptr, nullptr);
      if (!known(number)) {
        add_once(unknown, std::int32_t{number});
      } else if (std::string_view(event) == "clicked") {
        add_once(clicks, std::int32_t{number});
      }
    }
    g_variant_unref(events);
    GVariantBuilder errors;
    g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
    for (std::int32_t number : unknown) g_variant_builder_add(&errors, "i", number);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ai)", &errors));
    for (std::int32_t click : clicks) self->clicked(click);
  } else if (name == "AboutToShow") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
  } else if (name == "AboutToShowGroup") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(aiai)", nullptr, nullptr));
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                               "unknown method");
  }
}

GVariant* DbusMenu::on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                    const char* name, GError**, gpointer) {
  const std::string_view property = name;
  if (property == "Version") return g_variant_new_uint32(3);
  if (property == "TextDirection") return g_variant_new_string("ltr");
  if (property == "Status") return g_variant_new_string("normal");
  return g_variant_new_strv(nullptr, 0);  // IconThemePath
}

}  // namespace qs::platform
