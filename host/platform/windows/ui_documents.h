#pragma once

#include <optional>
#include <string_view>

namespace qs::platform {

// The one origin the window serves them on: a name that never resolves, answered from memory.
inline constexpr std::string_view kUiOrigin = "https://quillspark.invalid/";

// The UI documents embedded in the program as RCDATA resources named after their file
// ("index.html", "app.js" ...): their bytes, for as long as the program runs.
std::optional<std::string_view> ui_document(std::string_view name);

}  // namespace qs::platform
