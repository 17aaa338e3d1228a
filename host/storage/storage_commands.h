#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qs {
class AppContext;
struct Shared;
namespace ipc {
class Registry;
class SerialWorker;
}
}  // namespace qs

namespace qs::storage {

// Emitted when an unusable config.json or state.json was kept aside under a name of its
// own: {"file": "config.json", "keptAs": "config.json.unreadable-20261215-065339"}.
inline constexpr const char* kFileKeptEvent = "file-kept-aside";

// The state key under which the host notes that it kept an unusable state.json aside
// ({"keptAs": name}); what that file held, the mouse's original backup among it, is not
// in the new one.
inline constexpr const char* kStateKeptKey = "stateKeptAside";

// load_config, save_config, keep_config_aside, load_state and save_state: on one serial
// worker, in the order called; replies come back on the event loop. A file that is present
// but unusable is kept aside before anything may replace it, and is then read as missing.
// Returns that worker, for the host's own edits.
std::shared_ptr<ipc::SerialWorker> register_storage_commands(ipc::Registry& registry, AppContext& app);

// The host's own change to the saved configuration, while no window owns it: `edit`
// changes a copy of the cached configuration and says whether it changed anything; a
// change is saved as the window's saves are, in turn with them on `files`. Nothing is
// done while there is no configuration yet.
void edit_saved_config(AppContext& app, ipc::SerialWorker& files, std::function<bool(nlohmann::json&)> edit);

// The state key under which the host keeps the UI's language as the window last told it,
// for the tray of the next start, before any window runs.
inline constexpr const char* kUiLangKey = "uiLang";

// The host's own member of state.json, saved in turn with the window's saves on `files`.
void keep_in_state(AppContext& app, ipc::SerialWorker& files, std::string key, nlohmann::json value);

// Start-up: a member of state.json, null when there is none or the file is unusable
// (the window's load_state keeps such a file aside and says so).
nlohmann::json read_state_member(std::string_view key);

// Start-up, before any save: removes from the data folder the temporaries that saves of
// config.json and state.json left when killed halfway.
void remove_interrupted_saves();

// Start-up: the configuration cache from config.json, null when there is no usable file.
void load_config_cache(Shared& shared);

}  // namespace qs::storage
