#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "update/update_scripts.h"
#include "update/update_settings.h"

namespace qs::update {

// The kind of installer package a build installs, and everything that differs with it.
struct PackageFormat {
  std::string_view suffix;           // the URL's ending, exactly
  std::string_view not_a_package;    // failure text for a body of another kind
  std::string_view magic;            // the package's first bytes
  std::string_view document_member;  // the version document's member with its URL
  std::string_view default_prefix;   // default URL: base + prefix + version + ending
  std::string_view default_ending;
  std::string_view default_image;    // executable name when the path has none
  std::string_view package_file;     // names in the install's private folder
  std::string_view script_file;
  std::function<std::string(const ScriptValues&)> script;
};

extern const PackageFormat kDebianPackage;
extern const PackageFormat kWindowsInstaller;

// The format this build installs.
const PackageFormat& native_package_format();

// The URL the version document names for this format, or the default one.
std::string default_package_url(std::string_view base, std::string_view version,
                                const PackageFormat& format);

// Only packages on the update host, at URLs the program could open as links (the
// signature's URL too) and with the format's ending.
bool package_url_acceptable(std::string_view url, const UpdateSettings& settings,
                            const PackageFormat& format);
std::string package_url_refusal(const UpdateSettings& settings, const PackageFormat& format);

// More than 4095 bytes, beginning with the format's signature bytes.
bool looks_like_package(std::string_view body, const PackageFormat& format);

}  // namespace qs::update
