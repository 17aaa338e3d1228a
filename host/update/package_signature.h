#pragma once

#include <string>
#include <string_view>

namespace qs::update {

// True when `signature` is the detached Ed25519 signature of the whole package made
// with the private half of `public_key` (both raw bytes).
bool signed_by(std::string_view package, std::string_view signature, std::string_view public_key);

// Lower-case hex SHA-256 digest.
std::string sha256_hex(std::string_view bytes);

}  // namespace qs::update
