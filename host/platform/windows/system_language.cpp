#include "platform/system_language.h"

#include <windows.h>

namespace qs::platform {

// Any regional French, such as Canadian, gives "fr"; other languages give "en".
std::string_view system_language() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH ? "fr" : "en";
}

}  // namespace qs::platform
