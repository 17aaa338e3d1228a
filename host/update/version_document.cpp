/*
 * Reduces the host's JSON to a fixed set of members, whatever else it holds. Just the version is
 * required; other texts may be missing.
 */
#include "update/version_document.h"

#include "build_version.h"

namespace qs::update {
namespace {

using nlohmann::json;

// A missing member and one that is not a string both read as empty, so get cannot throw on a wrong
// type.
std::string text_member(const json& document, std::string_view name) {
  const auto it = document.find(name);
  return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::expected<json, std::string> read_version_document(std::string_view body, std::string_view base,
                                                       const PackageFormat& format) {
  json document;
  try {
    document = json::parse(body);
  } catch (const json::parse_error& e) {
    return std::unexpected(std::string("manifest json: ") + e.what());
  }
  const std::string version = document.is_object() ? text_member(document, "version") : "";
  if (version.empty()) return std::unexpected(std::string("manifest has no version"));

  // An absent or empty URL falls back to the default one built from base and version.
  std::string package = text_member(document, format.document_member);
  if (package.empty()) package = default_package_url(base, version, format);
  return json{{"version", version},
              {"msi", package},
              {"notes", text_member(document, "notes")},
              {"released", text_member(document, "released")},
              {"current", build::kVersion}};
}

}  // namespace qs::update
