/*
 * Carries a file name through a JSON request without losing a byte. put_path stores readable text
 * under `path` and adds the raw bytes in base64 under `pathBytes` only when that text differs from
 * the name. path_in reverses this, looking at the bytes first.
 */
#include "cli/cli_path.h"

#include <sodium.h>

namespace qs::cli {
namespace {

using nlohmann::json;

constexpr const char* kShown = "path";
constexpr const char* kBytes = "pathBytes";
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

// `text` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string readable(const std::string& text) {
  return json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
}

}  // namespace

void put_path(json& request, const std::string& path) {
  std::string shown = readable(path);
  // Unchanged by the repair, the name was UTF-8 already.
  if (shown == path) {
    request[kShown] = path;
    return;
  }
  request[kShown] = std::move(shown);
  std::string bytes(sodium_base64_encoded_len(path.size(), kBase64), '\0');
  sodium_bin2base64(bytes.data(), bytes.size(), reinterpret_cast<const unsigned char*>(path.data()), path.size(),
                    kBase64);
  // The encoded length counts a terminating NUL, which must not end up in the JSON text.
  bytes.resize(bytes.find('\0'));
  request[kBytes] = bytes;
}

std::optional<std::string> path_in(const json& request) {
  if (const auto bytes = request.find(kBytes); bytes != request.end()) {
    // Malformed bytes fail the read; falling back to the readable text would name another file.
    if (!bytes->is_string()) return std::nullopt;
    const std::string& text = bytes->get_ref<const std::string&>();
    // Decoded base64 is shorter than its text, so this buffer suffices until `size` trims it.
    std::string path(text.size(), '\0');
    std::size_t size = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(path.data()), path.size(), text.data(), text.size(),
                          nullptr, &size, nullptr, kBase64) != 0) {
      return std::nullopt;
    }
    path.resize(size);
    return path;
  }
  if (const auto shown = request.find(kShown); shown != request.end() && shown->is_string()) {
    return shown->get<std::string>();
  }
  return std::nullopt;
}

}  // namespace qs::cli
