#include "storage/storage_commands.h"

#include <ctime>
#include <system_error>

#include "core/utf8_path.h"
#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "ipc/serial_worker.h"
#include "platform/data_folder.h"
#include "platform/file_io.h"
#include "storage/json_file.h"
#include "storage/kept_file.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kConfigFile = "config.json";
constexpr const char* kStateFile = "state.json";

// Keeps the unusable file under a name of its own, or says why it cannot: then nothing
// may be written over it either.
std::expected<std::string, std::string> keep_unusable(const fs::path& path, const StoredJson& found) {
  auto kept = keep_aside(path, std::time(nullptr));
  if (!kept) {
    return std::unexpected(utf8_text(path.filename()) + " is unusable (" + found.problem +
                           ") and could not be kept aside: " + kept.error());
  }
  return utf8_text(kept->filename());
}

void tell_kept(AppContext& app, const fs::path& path, const std::string& kept) {
  app.emit(kFileKeptEvent, {{"file", utf8_text(path.filename())}, {"keptAs", kept}});
}

// config.json for use: its object, or null when it is missing or was just kept aside.
std::expected<json, std::string> usable_config(AppContext& app, const fs::path& path) {
  StoredJson found = read_json_file(path);
  if (found.kind != StoredJson::Kind::unusable) return std::move(found.value);
  auto kept = keep_unusable(path, found);
  if (!kept) return std::unexpected(kept.error());
  // Still there when the kept name is a second link; the kept copy is safe either way.
  std::error_code ignored;
  fs::remove(path, ignored);
  tell_kept(app, path, *kept);
  return json(nullptr);
}

// state.json for use: its object, or an empty one when missing. An unusable one is kept
// aside and replaced at once by an object that records the loss, so that a backup of the
// mouse taken afterwards never passes for its original setup.
std::expected<json, std::string> usable_state(AppContext& app, const fs::path& path) {
  StoredJson found = read_json_file(path);
  if (found.kind == StoredJson::Kind::missing) return json::object();
  if (found.kind == StoredJson::Kind::usable) return std::move(found.value);
  auto kept = keep_unusable(path, found);
  if (!kept) return std::unexpected(kept.error());
  json state = {{kStateKeptKey, {{"keptAs", *kept}}}};
  auto written = write_json_file(path, state);
  tell_kept(app, path, *kept);
  if (!written) return std::unexpected(written.error());
  return state;
}

// The copy is made, and the old value freed, outside the cache's lock.
std::expected<void, std::string> replace_cache(Shared& shared, json config) {
  return shared.config.with([&](json& cache) { cache.swap(config); });
}

ipc::Reply load_config(AppContext& app) {
  auto dir = platform::data_dir();
  if (!dir) return std::unexpected(dir.error());
  auto config = usable_config(app, *dir / kConfigFile);
  if (!config) return std::unexpected(config.error());
  if (auto cached = replace_cache(app.shared(), *config); !cached) return std::unexpected(cached.error());
  return *config;
}

ipc::Reply save_config(AppContext& app, const json& config) {
  auto dir = platform::data_dir();
  if (!dir) return std::unexpected(dir.error());
  if (auto written = write_json_file(*dir / kConfigFile, config); !written) {
    return std::unexpected(written.error());
  }
  // The save happened: a poisoned cache (which the tray, the switch and the write gate
  // then refuse to read) does not make it a failure.
  if (replace_cache(app.shared(), config)) app.refresh_tray();
  return json(nullptr);
}

// The page could not use all that config.json held: the file as it is gets a name of its
// own before the page's first save replaces it. Null when there is none to keep.
ipc::Reply keep_config_aside() {
  auto dir = platform::data_dir();
  if (!dir) return std::unexpected(dir.error());
  const auto path = *dir / kConfigFile;
  std::error_code error;
  if (!fs::exists(path, error)) return json(nullptr);
  auto kept = keep_aside(path, std::time(nullptr), kBeforeRepair);
  if (!kept) return std::unexpected("config.json could not be kept aside: " + kept.error());
  return utf8_text(kept->filename());
}

ipc::Reply load_state(AppContext& app, const std::string& key) {
  auto dir = platform::data_dir();
  if (!dir) return std::unexpected(dir.error());
  auto state = usable_state(app, *dir / kStateFile);
  if (!state) return std::unexpected(state.error());
  if (auto member = state->find(key); member != state->end()) return *member;
  return json(nullptr);
}

ipc::Reply save_state(AppContext& app, const std::string& key, const json& value) {
  auto dir = platform::data_dir();
  if (!dir) return std::unexpected(dir.error());
  const auto path = *dir / kStateFile;
  auto state = usable_state(app, path);
  if (!state) return std::unexpected(state.error());
  (*state)[key] = value;
  if (auto written = write_json_file(path, *state); !written) return std::unexpected(written.error());
  return json(nullptr);
}

}  // namespace

std::shared_ptr<ipc::SerialWorker> register_storage_commands(ipc::Registry& registry, AppContext& app) {
  using ipc::ArgType;
  // Files are read and written (with their fsyncs) off the event loop, one call after
  // another in the order sent: an older save never lands after a newer one.
  auto files = std::make_shared<ipc::SerialWorker>(app.executor());
  registry.add({"load_config", {}, ipc::RunsOn::worker, [&app](const ipc::Args&) { return load_config(app); }, {},
                files});
  registry.add({"save_config", {{"cfg", ArgType::any}}, ipc::RunsOn::worker,
                [&app](const ipc::Args& args) { return save_config(app, args.value("cfg")); }, {}, files});
  registry.add({"keep_config_aside", {}, ipc::RunsOn::worker, [](const ipc::Args&) { return keep_config_aside(); },
                {}, files});
  registry.add({"load_state", {{"key", ArgType::text}}, ipc::RunsOn::worker,
                [&app](const ipc::Args& args) { return load_state(app, args.text("key")); }, {}, files});
  registry.add({"save_state", {{"key", ArgType::text}, {"value", ArgType::any}}, ipc::RunsOn::worker,
                [&app](const ipc::Args& args) { return save_state(app, args.text("key"), args.value("value")); }, {},
                files});
  return files;
}

void edit_saved_config(AppContext& app, ipc::SerialWorker& files, std::function<bool(json&)> edit) {
  files.post([&app, edit = std::move(edit)] {
    auto config = app.shared().config.copy();
    if (!config || !config->is_object() || !edit(*config)) return;
    (void)save_config(app, *config);
  });
}

void keep_in_state(AppContext& app, ipc::SerialWorker& files, std::string key, json value) {
  files.post([&app, key = std::move(key), value = std::move(value)] { (void)save_state(app, key, value); });
}

json read_state_member(std::string_view key) {
  auto dir = platform::data_dir();
  if (!dir) return nullptr;
  const StoredJson found = read_json_file(*dir / kStateFile);
  if (found.kind != StoredJson::Kind::usable || !found.value.is_object()) return nullptr;
  const auto member = found.value.find(key);
  return member != found.value.end() ? *member : json(nullptr);
}

void remove_interrupted_saves() {
  auto dir = platform::data_dir();
  if (!dir) return;
  for (const char* file : {kConfigFile, kStateFile}) platform::remove_stale_temporaries(*dir, fs::path(file).stem().string());
}

void load_config_cache(Shared& shared) {
  // Nothing else runs yet, so the cache may stay locked while the file is read. An
  // unusable file is left where it is: the window's load_config keeps it aside and says so.
  (void)shared.config.with([](json& cache) {
    auto dir = platform::data_dir();
    cache = dir ? read_json_file(*dir / kConfigFile).value : json();
  });
}

}  // namespace qs::storage
