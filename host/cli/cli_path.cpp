#include "cli/cli_path.h"

#include <glib.h>

namespace qs::cli {
namespace {

constexpr const char* kShown = "path";
constexpr const char* kBytes = "pathBytes";

}  // namespace

void put_path(nlohmann::json& request, const std::string& path) {
  if (g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) {
    request[kShown] = path;
    return;
  }
  char* shown = g_utf8_make_valid(path.data(), static_cast<gssize>(path.size()));
  request[kShown] = shown;
  g_free(shown);
  char* bytes = g_base64_encode(reinterpret_cast<const guchar*>(path.data()), path.size());
  request[kBytes] = bytes;
  g_free(bytes);
}

std::optional<std::string> path_in(const nlohmann::json& request) {
  if (const auto bytes = request.find(kBytes); bytes != request.end()) {
    if (!bytes->is_string()) return std::nullopt;
    gsize size = 0;
    guchar* decoded = g_base64_decode(bytes->get_ref<const std::string&>().c_str(), &size);
    std::string path(reinterpret_cast<const char*>(decoded), size);
    g_free(decoded);
    return path;
  }
  if (const auto shown = request.find(kShown); shown != request.end() && shown->is_string()) {
    return shown->get<std::string>();
  }
  return std::nullopt;
}

}  // namespace qs::cli
