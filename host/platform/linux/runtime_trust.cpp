/*
 * Compares the owner of the runtime folder, of a file in it and of the process behind a socket
 * with the expected user, and turns a mismatch into a message in the system's language. The checks
 * change nothing on disk and return an empty value on success; they share user_name to tell whose
 * thing it is.
 */
#include "platform/linux/runtime_trust.h"

#include <pwd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/system_language.h"

namespace qs::platform {
namespace {

// getpwuid_r returns 0 with a null result for a uid that has no entry, so both are tested. The
// bare number is the fallback, as in "uid 1000".
std::string user_name(uid_t uid) {
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
  }
  return "uid " + std::to_string(uid);
}

}  // namespace

std::expected<void, std::string> check_runtime_folder(const std::filesystem::path& folder, uid_t user) {
  struct stat info{};
  // stat follows a symbolic link, so the owner and mode judged are those of the folder it leads
  // to.
  if (::stat(folder.c_str(), &info) != 0) {
    return std::unexpected(platform::in_system_language("cannot use {}: {}", "impossible d'utiliser {} : {}",
                                              {folder.native(), std::strerror(errno)}));
  }
  if (info.st_uid != user) {
    return std::unexpected(platform::in_system_language(
        "the runtime folder {} belongs to {}, not to you: set XDG_RUNTIME_DIR to a folder of yours",
        "le dossier d'exécution {} appartient à {}, pas à vous : faites pointer XDG_RUNTIME_DIR sur un dossier à vous",
        {folder.native(), user_name(info.st_uid)}));
  }
  // Write access is what counts, not reading: 0755 passes, while 0775 and 0777 are refused.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    // The mask leaves at most four octal digits, which fit with their terminator: 01777 prints as
    // "1777".
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return std::unexpected(platform::in_system_language(
        "the runtime folder {} is open to other users (mode {}): make it yours alone (chmod 700 {}) or set "
        "XDG_RUNTIME_DIR to a folder only you can write to",
        "le dossier d'exécution {} est ouvert aux autres utilisateurs (mode {}) : réservez-le à vous seul "
        "(chmod 700 {}) ou faites pointer XDG_RUNTIME_DIR sur un dossier où vous seul pouvez écrire",
        {folder.native(), mode, folder.native()}));
  }
  return {};
}

std::expected<void, std::string> check_own_file(const std::filesystem::path& file, uid_t user) {
  struct stat info{};
  // A failed stat passes, which is how a file not created yet gets through.
  if (::stat(file.c_str(), &info) != 0 || info.st_uid == user) return {};
  return std::unexpected(platform::in_system_language(
      "{} belongs to {}, from Quillspark run as that user: quit that one if it still runs, remove the file "
      "(sudo rm {}) and try again",
      "{} appartient à {}, venant de Quillspark lancé sous cet utilisateur : quittez celui-ci s'il tourne encore, "
      "supprimez le fichier (sudo rm {}) et réessayez",
      {file.native(), user_name(info.st_uid), file.native()}));
}

std::expected<void, std::string> check_holder(const std::filesystem::path& socket, std::optional<uid_t> holder,
                                              uid_t user) {
  // An empty holder is unequal to every uid, so a process the system cannot name is refused like
  // another user's.
  if (holder == user) return {};
  return std::unexpected(platform::in_system_language(
      "the program answering on {} is run by {}, not by you: nothing was sent to it",
      "le programme qui répond sur {} est lancé par {}, pas par vous : rien ne lui a été envoyé",
      {socket.native(), holder ? user_name(*holder) : platform::in_system_language("an unknown user", "un utilisateur inconnu")}));
}

}  // namespace qs::platform
