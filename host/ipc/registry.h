#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/args.h"
#include "ipc/executor.h"
#include "ipc/serial_worker.h"

namespace qs::ipc {

using Reply = std::expected<nlohmann::json, std::string>;

enum class RunsOn { event_loop, worker };

struct Command {
  std::string name;
  std::vector<ArgSpec> args;
  RunsOn runs_on = RunsOn::event_loop;
  std::function<Reply(const Args&)> run;
  // Worker commands only: checked on the event loop before a worker is taken;
  // an error text refuses the call at once.
  std::function<std::optional<std::string>(const Args&)> gate;
  // Worker commands only: those sharing a lane run one after another, in the order
  // called, on one worker at a time, instead of each taking a worker of its own.
  std::shared_ptr<SerialWorker> lane;
};

// The named commands the UI layer may call, with their argument types.
class Registry {
 public:
  explicit Registry(Executor& executor) : executor_(executor) {}

  void add(Command command);
  bool contains(std::string_view name) const { return commands_.contains(name); }

  // Called on the event loop; `done` is called on the event loop, exactly once.
  void dispatch(std::string_view name, const nlohmann::json& args,
                std::function<void(Reply)> done) const;

 private:
  Executor& executor_;
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace qs::ipc
