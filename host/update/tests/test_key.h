/*
 * Makes a new signing key pair for each object and signs messages with it, so that tests can
 * produce signatures without the publisher's secret key.
 */
#pragma once

#include <sodium.h>

#include <string>
#include <string_view>

namespace qs::update::testing {

// A fresh Ed25519 key pair standing in for the publisher's.
class TestKey {
 public:
  TestKey() : public_(crypto_sign_PUBLICKEYBYTES, '\0'), secret_(crypto_sign_SECRETKEYBYTES, '\0') {
    // A result of 1 means that libsodium was already initialised, so only a negative one counts as
    // failure.
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(bytes(public_), bytes(secret_));
  }

  const std::string& public_key() const { return public_; }

  std::string sign(std::string_view message) const {
    std::string signature(crypto_sign_BYTES, '\0');
    // No length is asked for, since a detached signature fills crypto_sign_BYTES.
    crypto_sign_detached(bytes(signature), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(secret_.data()));
    return signature;
  }

 private:
  static unsigned char* bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

  std::string public_;
  std::string secret_;
};

}  // namespace qs::update::testing
