#include "window/test_saves.h"

#include <optional>
#include <string>

namespace qs::window {
namespace {

using nlohmann::json;

// The save dialog now waiting for an answer, if any. Event loop only.
struct WaitingSave {
  std::string suggested;
  std::function<void(std::optional<std::string>)> done;
};
std::optional<WaitingSave> waiting_save;

}  // namespace

json answer_save(const json& path) {
  if (!waiting_save) return nullptr;
  WaitingSave save = std::move(*waiting_save);
  waiting_save.reset();
  save.done(path.is_string() ? std::optional(path.get<std::string>()) : std::nullopt);
  return save.suggested;
}

platform::SaveChooser test_save_chooser() {
  return [](const std::string& suggested, std::function<void(std::optional<std::string>)> done) {
    // A second dialog while one waits: the first is cancelled, as a new one would replace it.
    if (waiting_save) answer_save(nullptr);
    waiting_save = WaitingSave{suggested, std::move(done)};
  };
}

}  // namespace qs::window
