#include "update/update_settings.h"

#include <sodium.h>

#include <cstring>

#include "build_settings.h"

namespace qs::update {

UpdateSettings build_update_settings() {
  // The build checks the key is 64 hex digits, so decoding cannot fail.
  std::string key(crypto_sign_PUBLICKEYBYTES, '\0');
  sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), build::kUpdatePublicKey,
                 std::strlen(build::kUpdatePublicKey), nullptr, nullptr, nullptr);
  UpdateSettings settings;
  settings.host = build::kUpdateHost;
  settings.base = build::kUpdateBase;
  settings.sites = system::build_site_policy();
  settings.public_key = std::move(key);
  return settings;
}

}  // namespace qs::update
