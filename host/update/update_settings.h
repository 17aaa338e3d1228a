#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "system/link_policy.h"

namespace qs::update {

// Where updates come from and how far a request may go: the build's values in the
// program, a loopback server with its own authority and key in tests.
struct UpdateSettings {
  std::string host;          // the update host's name, as refusals name it
  std::string base;          // "https://" + host + "/": the version document and packages
  system::SitePolicy sites;  // package URLs must also be links the program may open
  std::string public_key;    // the publisher's Ed25519 public key, raw bytes
  std::string ca_file;       // authorities trusted for TLS; empty: the system's own
  // Bounds the connection set-up and any trickle while reading; also the whole of a
  // small answer (the version document, a signature).
  std::chrono::milliseconds timeout{60'000};
  // The whole of a package download.
  std::chrono::milliseconds package_deadline{30 * 60'000};
  std::size_t max_body = std::size_t{256} << 20;  // a longer body is a failure
};

// The settings of this build.
UpdateSettings build_update_settings();

}  // namespace qs::update
