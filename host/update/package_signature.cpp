/*
 * Wraps libsodium for checking packages: signatures are verified once the library is ready, and
 * digests are given as text.
 */
#include "update/package_signature.h"

#include <sodium.h>

namespace qs::update {
namespace {

const unsigned char* bytes_of(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

bool sodium_ready() {
  // Initialized once, on first use, even with several threads calling; a failure is remembered and
  // makes every signature check false.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

bool signed_by(std::string_view package, std::string_view signature, std::string_view public_key) {
  // The lengths come first because libsodium reads a fixed number of bytes from both pointers.
  return sodium_ready() && signature.size() == crypto_sign_BYTES &&
         public_key.size() == crypto_sign_PUBLICKEYBYTES &&
         crypto_sign_verify_detached(bytes_of(signature), bytes_of(package), package.size(),
                                     bytes_of(public_key)) == 0;
}

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, bytes_of(bytes), bytes.size());
  // 32 bytes make 64 digits, plus the closing zero.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace qs::update
