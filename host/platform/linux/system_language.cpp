/*
 * Answers "fr" if GLib's first language name, say "fr_CA", starts so, otherwise "en".
 */
#include <glib.h>

#include "platform/system_language.h"

namespace qs::platform {

std::string_view system_language() {
  return std::string_view(g_get_language_names()[0]).starts_with("fr") ? "fr" : "en";
}

}  // namespace qs::platform
