/*
 * Answers full-stack tests over a socket whose path comes from an environment variable. Each JSON
 * request is routed by the key it holds: to the window process, to the emulated mouse, or to the
 * registry, which needs no window. Whichever path is taken, the outcome goes through one callback
 * that wraps it as "ok" or "error".
 */
#include "app/test_control.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/window_process.h"
#include "core/utf8_path.h"
#include "ipc/registry.h"
#include "platform/test_socket.h"
#include "sim/emulator.h"

namespace qs {
namespace {

using nlohmann::json;

constexpr const char* kVariable = "QUILLSPARK_TEST_CONTROL";

// What the emulated mouse was sent so far.
json mouse_counters() {
  constexpr std::uint8_t kTableCommand = 0x47;
  std::size_t table_frames = 0;
  const auto frames = sim::sent_frames();
  // The comparison yields 0 or 1, so the sum counts the frames whose third byte is that command.
  for (const auto& frame : frames) table_frames += frame.bytes[2] == kTableCommand;
  return {{"frames", frames.size()}, {"tableFrames", table_frames}};
}

void answer(WindowProcess& window, const ipc::Registry& registry, const json& request,
            std::function<void(const json&)> reply) {
  // Takes over the reply once and is then copied into each asynchronous call, so it must stay
  // copyable.
  auto answered = [reply = std::move(reply)](WindowProcess::Answer outcome) {
    reply(outcome ? json{{"ok", *outcome}} : json{{"error", outcome.error()}});
  };
  // Presence of the key is enough here, its value is not read; the first matching key wins.
  if (request.contains("window")) {
    window.state(answered);
  } else if (request.contains("eval") && request["eval"].is_string()) {
    window.run_script(request["eval"].get<std::string>(), answered);
  } else if (request.contains("mouse")) {
    answered(mouse_counters());
  } else if (request.contains("replug")) {
    sim::replug_all();
    answered(json(nullptr));
  } else if (request.contains("save")) {
    window.answer_save(request["save"], answered);
  } else if (request.contains("command") && request["command"].is_string()) {
    registry.dispatch(request["command"].get<std::string>(), json::object(),
                      [answered](ipc::Reply outcome) { answered(std::move(outcome)); });
  } else {
    // Also reached when a known key has the wrong type, such as {"eval": 5}.
    answered(std::unexpected("unknown request"));
  }
}

}  // namespace

bool test_control_requested() { return std::getenv(kVariable) != nullptr; }

void start_test_control(AppContext&, WindowProcess& window, const ipc::Registry& registry) {
  const char* path = std::getenv(kVariable);
  if (path == nullptr) return;
  auto served = platform::serve_test_socket(
      path_from_utf8(path), [&window, &registry](const json& request, std::function<void(const json&)> reply) {
        // Window and registry are held by reference, so both must outlive the serving of requests.
        answer(window, registry, request, std::move(reply));
      });
  if (!served) std::fprintf(stderr, "test control: %s\n", served.error().c_str());
}

}  // namespace qs
