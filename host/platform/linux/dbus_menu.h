#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/gref.h"
#include "platform/tray_icon.h"

namespace qs::platform {

// A menu exported as com.canonical.dbusmenu, which the desktop's tray host reads and
// draws itself. Lives on the event loop.
class DbusMenu {
 public:
  using ItemHandler = std::function<void(const std::string& id)>;

  // A tray host asks about one menu's items at a time, far fewer than this: ids (or
  // property names) beyond it are ignored, and each is taken once, so no caller can
  // make the event loop walk, answer or click without end.
  static constexpr std::size_t kMaxIds = 1024;

  static std::expected<std::unique_ptr<DbusMenu>, std::string> export_on(
      GDBusConnection* bus, const char* path, const TrayMenu& menu, ItemHandler clicked);
  ~DbusMenu();
  DbusMenu(const DbusMenu&) = delete;
  DbusMenu& operator=(const DbusMenu&) = delete;

  // Replaces the whole layout; the host is told to read it again.
  void set_menu(const TrayMenu& menu);

 private:
  struct Entry {
    std::int32_t number;
    MenuItem item;
  };

  DbusMenu(GDBusConnection* bus, std::string path, ItemHandler clicked);
  static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                      GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                   const char* name, GError**, gpointer);

  void assign(const TrayMenu& menu);
  const Entry* find(std::int32_t number) const;
  GVariant* properties(std::int32_t number, const std::vector<std::string>& wanted) const;
  GVariant* layout(std::int32_t parent, std::int32_t depth, const std::vector<std::string>& wanted) const;
  void clicked(std::int32_t number);

  GRef<GDBusConnection> bus_;
  std::string path_;
  ItemHandler clicked_;
  guint registration_ = 0;
  std::uint32_t revision_ = 1;
  // An item keeps its number across rebuilds, so a click read from the previous layout
  // still reaches it; a number once given is never given to another item.
  std::map<std::string, std::int32_t> numbers_;
  std::int32_t next_number_ = 1;
  std::vector<Entry> entries_;
};

}  // namespace qs::platform
