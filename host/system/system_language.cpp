/*
 * Tests GLib's first preferred language by prefix, so "fr_CA.UTF-8" gives "fr".
 */
#include "system/system_language.h"

#include <glib.h>

namespace qs::system {

std::string_view system_language() {
  return std::string_view(g_get_language_names()[0]).starts_with("fr") ? "fr" : "en";
}

}  // namespace qs::system
