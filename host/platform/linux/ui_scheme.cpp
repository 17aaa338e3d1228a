#include "platform/linux/ui_scheme.h"

#include <cstring>
#include <string>
#include <string_view>

extern "C" void qs_ui_register_resource(void);

namespace qs::platform::linux_shell {
namespace {

constexpr const char* kResourcePrefix = "/com/dervel/quillspark/ui/";

// Nothing but our own documents may load, run or be framed.
constexpr const char* kContentPolicy =
    "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; "
    "connect-src 'self'; frame-src 'none'; object-src 'none'; base-uri 'none'";

const char* content_type(std::string_view path) {
  auto ends = [&](std::string_view suffix) { return path.ends_with(suffix); };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".json")) return "application/json";
  return "application/octet-stream";
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  std::string_view origin = kUiOrigin;
  std::string path = uri.starts_with(origin) ? std::string(uri.substr(origin.size())) : "";
  if (auto cut = path.find_first_of("?#"); cut != std::string::npos) path.resize(cut);
  if (path.empty()) path = "index.html";

  GBytes* bytes = nullptr;
  if (path.find("..") == std::string::npos) {
    bytes = g_resources_lookup_data((kResourcePrefix + path).c_str(),
                                    G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  }
  if (bytes == nullptr) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_content_type(response, content_type(path));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", kContentPolicy);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_ui_scheme(WebKitWebContext* context) {
  // Registered by hand: a static library would drop a constructor-only object.
  static const bool registered = (qs_ui_register_resource(), true);
  (void)registered;
  webkit_web_context_register_uri_scheme(context, kUiScheme, serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kUiScheme);
}

namespace {

GBytes* resource(const char* name) {
  return g_resources_lookup_data((std::string(kResourcePrefix) + name).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE,
                                 nullptr);
}

}  // namespace

GBytes* bridge_glue() { return resource("bridge.js"); }

GBytes* bridge_relay() { return resource("relay.js"); }

}  // namespace qs::platform::linux_shell
