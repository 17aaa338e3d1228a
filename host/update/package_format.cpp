/*
 * Describes the two installer packages as tables and answers the questions an update asks of them:
 * which format applies, where its package lies, whether a URL is acceptable and whether a body has
 * the right kind. The functions take the format as a parameter, so either one can be used on
 * either system.
 */
#include "update/package_format.h"

#include "platform/update_install.h"

namespace qs::update {
namespace {

constexpr std::size_t kMinUrlLength = 30;
constexpr std::size_t kMinPackageBytes = 4096;

std::string linux_script(const ScriptValues& values) { return linux_update_script(values); }

}  // namespace

// Filled by position, in the member order of PackageFormat. The std::function member makes this a
// run-time initialization, so initializers of globals in other files must not read it.
const PackageFormat kDebianPackage{
    ".deb",        "download is not a Debian package", "!<arch>\n",
    "deb",         "quillspark_",                      "_amd64.deb",
    "quillspark",  "Quillspark-update.deb",            "Quillspark-update.sh",
    linux_script,
};

const PackageFormat kWindowsInstaller{
    ".msi",           "download is not an MSI", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1",
    "msi",            "Quillspark-",            ".msi",
    "quillspark.exe", "Quillspark-update.msi",  "Quillspark-update.cmd",
    windows_update_script,
};

const PackageFormat& native_package_format() {
  return platform::native_installer() == platform::Installer::msi ? kWindowsInstaller : kDebianPackage;
}

// No slash is added after `base`. Version 1.2.3 as a Debian package gives `base` followed by
// "quillspark_1.2.3_amd64.deb".
std::string default_package_url(std::string_view base, std::string_view version,
                                const PackageFormat& format) {
  return std::string(base) + std::string(format.default_prefix) + std::string(version) +
         std::string(format.default_ending);
}

bool package_url_acceptable(std::string_view url, const UpdateSettings& settings,
                            const PackageFormat& format) {
  return url.size() >= kMinUrlLength && url.starts_with(settings.base) &&
         system::link_allowed(url, settings.sites) &&
         system::link_allowed(std::string(url) + ".sig", settings.sites) &&
         url.ends_with(format.suffix);
}

std::string package_url_refusal(const UpdateSettings& settings, const PackageFormat& format) {
  return "refused: update URL must be a " + std::string(format.suffix) + " on " + settings.host;
}

// Tells only the kind of the body, not its origin, which is for signed_by to settle.
bool looks_like_package(std::string_view body, const PackageFormat& format) {
  return body.size() >= kMinPackageBytes && body.starts_with(format.magic);
}

}  // namespace qs::update
