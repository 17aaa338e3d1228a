#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/single_instance.h"

namespace qs::platform {

// Where the Linux guard lives and whose processes it trusts; by default the user's
// runtime folder and the user. Tests place it in a folder of their own, or play a
// holder or a peer run by another user.
struct InstancePlace {
  std::filesystem::path folder;
  // Only this user's processes are heard.
  uid_t peer_user = ::getuid();
  // Only a holder run by this user is told anything.
  uid_t holder_user = ::getuid();
};

// The guard `name`.lock and its socket `name`.sock inside `place.folder`.
SingleInstance single_instance_in(std::string name, InstancePlace place);

}  // namespace qs::platform
