/*
 * Finds a command by name, decodes its arguments and runs it in place or on a worker. Unknown
 * names, bad arguments and a gate's refusal are answered before dispatch returns; a worker's reply
 * travels back through the event loop.
 */
#include "ipc/registry.h"

namespace qs::ipc {
namespace {

// A command that throws answers with the exception's text instead of taking the host down.
Reply run_guarded(const Command& command, const Args& args) {
  try {
    return command.run(args);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace

void Registry::add(Command command) {
  // Copied, not moved: dispatch still needs the command's own name for its error texts.
  auto name = command.name;
  commands_.insert_or_assign(std::move(name), std::move(command));
}

void Registry::dispatch(std::string_view name, const nlohmann::json& args,
                        std::function<void(Reply)> done) const {
  auto it = commands_.find(name);
  if (it == commands_.end()) {
    done(std::unexpected("command " + std::string(name) + " not found"));
    return;
  }
  const Command& command = it->second;
  auto decoded = Args::decode(command.name, command.args, args);
  if (!decoded) {
    done(std::unexpected(decoded.error()));
    return;
  }
  if (command.runs_on == RunsOn::event_loop) {
    done(run_guarded(command, *decoded));
    return;
  }
  if (command.gate) {
    if (auto refused = command.gate(*decoded)) {
      done(std::unexpected(std::move(*refused)));
      return;
    }
  }
  // Holds the command by address, which a std::map keeps valid while others are added; the
  // registry has to outlive its jobs.
  auto job = [this, &command, args = std::move(*decoded), done = std::move(done)]() mutable {
    executor_.run_on_event_loop(
        [done = std::move(done), reply = run_guarded(command, args)]() mutable { done(std::move(reply)); });
  };
  if (command.lane) {
    command.lane->post(std::move(job));
  } else {
    executor_.run_on_worker(std::move(job));
  }
}

}  // namespace qs::ipc
