#pragma once

#include <expected>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

namespace qs {

// Starts a background thread that lives until the process ends; "failed to spawn
// thread" when none can be started.
inline std::expected<void, std::string> spawn_detached(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
    return {};
  } catch (const std::system_error&) {
    return std::unexpected("failed to spawn thread");
  }
}

}  // namespace qs
