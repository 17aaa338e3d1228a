/*
 * Turns a package URL into a running elevated script, and separately answers whether a newer
 * version document can be read. Installing goes in a fixed order: the URL is vetted, package and
 * signature are fetched into memory and checked, and then a private folder is made, filled and
 * handed to the script. Each step returns its error text at once, so a later step can rely on the
 * earlier ones.
 */
#include "update/updater.h"

#include "core/utf8_path.h"
#include "platform/https_get.h"
#include "platform/update_install.h"
#include "update/package_signature.h"
#include "update/private_folder.h"
#include "update/replace_file.h"
#include "update/version_document.h"

namespace qs::update {
namespace {

constexpr const char* kNotSigned = "download is not signed by the publisher";
constexpr const char* kDeclined = "update cancelled (elevation declined)";
// Room enough to tell a signature from anything else.
constexpr std::size_t kMaxSignatureBytes = 4096;

// The size case comes first because its text completes the phrase "download is ..."; other
// failures get a prefix telling whether the answer was already being read.
std::string download_failure(const platform::HttpsFailure& failure) {
  if (failure.too_large) return "download is " + failure.text;
  return (failure.while_reading ? "download read: " : "download: ") + failure.text;
}

}  // namespace

std::expected<std::filesystem::path, std::string> write_package_and_script(const std::filesystem::path& folder,
                                                                          std::string_view package,
                                                                          const PackageFormat& format,
                                                                          const InstallEnv& env) {
  const auto package_path = folder / format.package_file;
  // Owner-only modes: the package is plain data (0600), while the script below must also be
  // executable (0700).
  if (auto written = replace_file(package_path, package, 0600); !written) {
    return std::unexpected("write: " + written.error());
  }
  const auto exe = env.own_executable();
  if (!exe) return std::unexpected(exe.error());

  ScriptValues values;
  values.pid = env.pid;
  // A path without a last component, such as one ending in a separator, gives no image name, so
  // the format's default stands in.
  values.image = exe->has_filename() ? utf8_text(exe->filename()) : std::string(format.default_image);
  values.exe = utf8_text(*exe);
  values.package = utf8_text(package_path);
  // The digest comes from the checked bytes in memory, not from the file just written.
  values.package_sha256 = sha256_hex(package);
  values.folder = utf8_text(folder);
  const auto script = platform::update_script_bytes(format.script(values));
  if (!script) return std::unexpected("write script: " + script.error());
  const auto script_path = folder / format.script_file;
  if (auto written = replace_file(script_path, *script, 0700); !written) {
    return std::unexpected("write script: " + written.error());
  }
  return script_path;
}

std::expected<nlohmann::json, std::string> Updater::check() const {
  // The timeout is passed twice: once for connecting and stalls, once as the deadline for this
  // small answer as a whole.
  const platform::HttpsLimits limits{settings_.timeout, settings_.max_body, settings_.ca_file, settings_.timeout};
  const auto body = platform::https_get(settings_.base + "version.json", limits, {"Cache-Control: no-cache"});
  if (!body) return std::unexpected("manifest: " + body.error().text);
  return read_version_document(*body, settings_.base, format_);
}

std::expected<std::string, std::string> Updater::download_signed(const std::string& url) const {
  auto package =
      platform::https_get(url, {settings_.timeout, settings_.max_body, settings_.ca_file, settings_.package_deadline});
  if (!package) return std::unexpected(download_failure(package.error()));
  // Tested before the signature is requested, so an answer of the wrong kind costs no second
  // request and gets its own message.
  if (!looks_like_package(*package, format_)) return std::unexpected(std::string(format_.not_a_package));

  const auto signature =
      platform::https_get(url + ".sig", {settings_.timeout, kMaxSignatureBytes, settings_.ca_file, settings_.timeout});
  // Anything longer than a signature is not one.
  if (!signature && signature.error().status == 0 && !signature.error().too_large) {
    return std::unexpected(download_failure(signature.error()));
  }
  // A signature request answered with an error status, say 404, or with more than 4096 bytes ends
  // here as unsigned, not as a network failure.
  if (!signature || !signed_by(*package, *signature, settings_.public_key)) {
    return std::unexpected(std::string(kNotSigned));
  }
  // Without the move, returning the string held by the expected would copy the whole package.
  return std::move(*package);
}

std::expected<void, std::string> Updater::install(std::string_view url_text) const {
  if (!package_url_acceptable(url_text, settings_, format_)) {
    return std::unexpected(package_url_refusal(settings_, format_));
  }
  const std::string url(url_text);
  const auto package = download_signed(url);
  if (!package) return std::unexpected(package.error());

  // Made after the checks, so a refused download leaves no folder behind.
  auto folder = PrivateFolder::create(env_.folder_root);
  if (!folder) return std::unexpected("update folder: " + folder.error());
  const auto script_path = write_package_and_script(folder->path(), *package, format_, env_);
  if (!script_path) return std::unexpected(script_path.error());

  if (!env_.start_elevated(*script_path)) return std::unexpected(std::string(kDeclined));
  // Must come before exit_now, which normally does not return; the failure returns above skip it,
  // so there the folder is removed.
  folder->keep();  // the script still needs it
  env_.exit_now();
  return {};
}

}  // namespace qs::update
