#include "platform/windows/ui_documents.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace qs::platform {

std::optional<std::string_view> ui_document(std::string_view name) {
  // Resources of the program itself, which Windows keeps mapped while it runs.
  HRSRC found = FindResourceW(nullptr, widen(name).c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}

}  // namespace qs::platform
