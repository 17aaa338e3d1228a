#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace qs::platform {

// The single-instance lock and socket are trusted only in a folder that is the user's
// own and closed to others: anyone else able to write there could answer in
// Quillspark's place, or block its start. The error says what is wrong and what to do.
std::expected<void, std::string> check_runtime_folder(const std::filesystem::path& folder, uid_t user);

// A lock or socket there that belongs to another user (left by Quillspark run as that
// user, under sudo for example) cannot be used; a missing file is fine.
std::expected<void, std::string> check_own_file(const std::filesystem::path& file, uid_t user);

// The process answering on `socket` (its user as the system tells it, if it does) must
// be run by `user`: another user's would hear what the command line asks.
std::expected<void, std::string> check_holder(const std::filesystem::path& socket, std::optional<uid_t> holder,
                                              uid_t user);

}  // namespace qs::platform
