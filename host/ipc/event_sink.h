#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace qs::ipc {

// Broadcasts a named event to the UI layer. Callable from any thread; a failure to
// deliver is dropped, never reported.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view name, const nlohmann::json& payload) noexcept = 0;
};

}  // namespace qs::ipc
