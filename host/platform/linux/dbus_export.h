#pragma once

#include <gio/gio.h>

#include <expected>
#include <string>

namespace qs::platform {

// Exports the one interface `introspection` describes at `path`, its calls and
// property reads going to `vtable` with `self`. The registration id, or the reason.
std::expected<guint, std::string> export_object(GDBusConnection* bus, const char* path,
                                                const char* introspection,
                                                const GDBusInterfaceVTable& vtable, gpointer self);

}  // namespace qs::platform
