#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <system_error>
#include <thread>

namespace qs {

// Starts a background thread that lives until the process ends. The host cannot do
// its job without it, so a failure to start one ends the process, without running
// static destructors under the threads already started.
inline void spawn_detached(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::_Exit(1);
  }
}

}  // namespace qs
