/*
 * Serves the UI's documents to WebKit from resources built into the program. register_ui_scheme
 * registers the resources and the scheme; WebKit then calls serve for each request, which turns
 * the URI into a resource path and answers with data or a not-found error. The bridge scripts come
 * from the same resources.
 */
#include "platform/linux/ui_scheme.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/ui_content.h"

extern "C" void qs_ui_register_resource(void);

namespace qs::platform::linux_shell {
namespace {

constexpr const char* kResourcePrefix = "/com/dervel/quillspark/ui/";

void serve(WebKitURISchemeRequest* request, gpointer) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  // A refused URI gives an empty path, which skips the lookup and ends in the not-found answer.
  const std::string path = ui_document_path(uri, kUiOrigin).value_or("");
  GBytes* bytes = nullptr;
  if (!path.empty()) {
    bytes = g_resources_lookup_data((kResourcePrefix + path).c_str(),
                                    G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  }
  if (bytes == nullptr) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The stream and the response take references of their own, so the ones held here can be dropped
  // at the end.
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_content_type(response, std::string(ui_content_type(path)).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", kUiContentPolicy);
  // Takes over `headers`, which is why they are not released below.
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
  // Pages of this scheme then count as a secure context.
  webkit_security_manager_register_uri_scheme_as_secure(security, kUiScheme);
}

namespace {

// The caller owns the returned bytes, null if there is no such resource.
GBytes* resource(const char* name) {
  return g_resources_lookup_data((std::string(kResourcePrefix) + name).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE,
                                 nullptr);
}

}  // namespace

GBytes* bridge_glue() { return resource("bridge.js"); }

GBytes* bridge_relay() { return resource("relay.js"); }

}  // namespace qs::platform::linux_shell
