/*
 * Turns a request's address into the name of an embedded document, and that name's suffix into a
 * content type. Neither function looks whether the document exists.
 */
#include "platform/ui_content.h"

namespace qs::platform {

std::optional<std::string> ui_document_path(std::string_view uri, std::string_view origin) {
  if (!uri.starts_with(origin)) return std::nullopt;
  std::string path(uri.substr(origin.size()));
  if (auto cut = path.find_first_of("?#"); cut != std::string::npos) path.resize(cut);
  // Tested after the cut, so ".." in a query is no ground for refusal, while a name such as
  // "a..b.js" is refused too.
  if (path.find("..") != std::string::npos) return std::nullopt;
  if (path.empty()) path = "index.html";
  return path;
}

std::string_view ui_content_type(std::string_view path) {
  auto ends = [&](std::string_view suffix) { return path.ends_with(suffix); };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".json")) return "application/json";
  return "application/octet-stream";
}

}  // namespace qs::platform
