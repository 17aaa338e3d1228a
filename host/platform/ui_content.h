#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qs::platform {

// Nothing but our own documents may load, run or be framed.
inline constexpr const char* kUiContentPolicy =
    "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; "
    "connect-src 'self'; frame-src 'none'; object-src 'none'; base-uri 'none'";

// The embedded document a request for `uri` under `origin` asks for ("index.html" for
// the origin itself), without query or fragment; nothing for another origin or a path
// that climbs out.
std::optional<std::string> ui_document_path(std::string_view uri, std::string_view origin);

std::string_view ui_content_type(std::string_view path);

}  // namespace qs::platform
