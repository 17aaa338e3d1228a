#include "storage/storage_commands.h"

#include "app/app_context.h"
#include "ipc/registry.h"
#include "storage/config_dir.h"
#include "storage/json_file.h"

namespace qs::storage {
namespace {

using nlohmann::json;

constexpr const char* kConfigFile = "config.json";
constexpr const char* kStateFile = "state.json";

// The copy is made, and the old value freed, outside the cache's lock.
std::expected<void, std::string> replace_cache(Shared& shared, json config) {
  return shared.config.with([&](json& cache) { cache.swap(config); });
}

ipc::Reply load_config(Shared& shared) {
  auto dir = data_dir();
  if (!dir) return std::unexpected(dir.error());
  json config = read_json_file(*dir / kConfigFile);
  if (auto cached = replace_cache(shared, config); !cached) return std::unexpected(cached.error());
  return config;
}

ipc::Reply save_config(AppContext& app, const json& config) {
  auto dir = data_dir();
  if (!dir) return std::unexpected(dir.error());
  if (auto written = write_json_file(*dir / kConfigFile, config); !written) {
    return std::unexpected(written.error());
  }
  if (auto cached = replace_cache(app.shared(), config); !cached) return std::unexpected(cached.error());
  app.refresh_tray();
  return json(nullptr);
}

ipc::Reply load_state(const std::string& key) {
  auto dir = data_dir();
  if (!dir) return std::unexpected(dir.error());
  json state = read_json_file(*dir / kStateFile);
  if (state.is_object()) {
    if (auto member = state.find(key); member != state.end()) return *member;
  }
  return json(nullptr);
}

ipc::Reply save_state(const std::string& key, const json& value) {
  auto dir = data_dir();
  if (!dir) return std::unexpected(dir.error());
  const auto path = *dir / kStateFile;
  json state = read_json_file(path);
  if (!state.is_object()) state = json::object();
  state[key] = value;
  if (auto written = write_json_file(path, state); !written) return std::unexpected(written.error());
  return json(nullptr);
}

}  // namespace

void register_storage_commands(ipc::Registry& registry, AppContext& app) {
  using ipc::ArgType;
  // Files are read and written (with their fsyncs) off the event loop, one call after
  // another in the order sent: an older save never lands after a newer one.
  auto files = std::make_shared<ipc::SerialWorker>(app.executor());
  registry.add({"load_config", {}, ipc::RunsOn::worker,
                [&app](const ipc::Args&) { return load_config(app.shared()); }, {}, files});
  registry.add({"save_config", {{"cfg", ArgType::any}}, ipc::RunsOn::worker,
                [&app](const ipc::Args& args) { return save_config(app, args.value("cfg")); }, {}, files});
  registry.add({"load_state", {{"key", ArgType::text}}, ipc::RunsOn::worker,
                [](const ipc::Args& args) { return load_state(args.text("key")); }, {}, files});
  registry.add({"save_state", {{"key", ArgType::text}, {"value", ArgType::any}}, ipc::RunsOn::worker,
                [](const ipc::Args& args) { return save_state(args.text("key"), args.value("value")); }, {},
                files});
}

void load_config_cache(Shared& shared) {
  // Nothing else runs yet, so the cache may stay locked while the file is read.
  (void)shared.config.with([](json& cache) {
    auto dir = data_dir();
    cache = dir ? read_json_file(*dir / kConfigFile) : json();
  });
}

}  // namespace qs::storage
