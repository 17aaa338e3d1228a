/*
 * Answers JSON requests through chains of callbacks: handle picks the command and wraps the
 * caller's responder in a Reply, which is passed along until one step calls it. Apart from show,
 * the commands ask the page through ask_page, which retries while the page boots; the tray makes
 * the profile switch and a worker reads the file to import. Where no window can run, status and
 * profile fall back on the shared configuration, while the others answer with an error. The
 * callbacks hold a bare `this`, so the object must outlive the requests in progress.
 */
#include "app/remote_requests.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/window_process.h"
#include "cli/cli_path.h"
#include "core/host_config.h"
#include "core/json_limits.h"
#include "core/utf8_path.h"
#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "platform/event_loop.h"
#include "platform/file_io.h"
#include "storage/json_file.h"
#include "storage/own_files.h"
#include "tray/tray.h"
#include "tray/tray_menu.h"

namespace qs {
namespace {

using nlohmann::json;
using cli::Lang;
using cli::say;

// The page boots in a few seconds, also when started hidden for this request.
constexpr int kPageTries = 200;
// 200 tries leave 199 pauses between them, so the page gets about 20 seconds, plus the time the
// scripts themselves take.
constexpr std::chrono::milliseconds kPagePause{100};

// Compact JSON, which also serves as a JavaScript literal in the expressions for the page. Bytes
// that are not valid UTF-8 become the replacement character; the default handler would throw.
std::string to_js(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Why a file is no configuration to import, as the file's reader or the page said it.
std::string import_reason(const std::string& reason, Lang lang) {
  // The reasons are compared as whole strings, so a text reworded where it is produced is no
  // longer translated here and falls through to the last line unchanged.
  if (reason == "not JSON") return say(lang, "not JSON", "pas du JSON");
  if (reason == "no profiles list") return say(lang, "no list of profiles", "pas de liste de profils");
  if (reason == "too large" || reason == too_large_text(kConfigLimits)) {
    // The shift turns bytes into whole MiB, rounding down: 8388608 >> 20 is 8.
    return say(lang, "too large to be saved, over {} MiB", "trop grand pour être enregistré, plus de {} Mio",
               {std::to_string(kConfigLimits.max_bytes >> 20)});
  }
  if (reason == "nested too deeply" || reason == too_deep_text(kConfigLimits)) {
    return say(lang, "nested too deeply to be saved, over {} levels", "imbriqué trop profondément pour être enregistré, plus de {} niveaux",
               {std::to_string(kConfigLimits.max_depth)});
  }
  return reason;
}

json profile_facts(const ProfileConfig& profile) {
  return {{"id", profile.id}, {"slot", profile.slot}, {"name", profile.name.value_or("")}};
}

json path_result(const std::string& path) {
  json result = json::object();
  cli::put_path(result, path);
  return result;
}

std::string not_a_configuration(const std::string& path, const std::string& reason, Lang lang) {
  return say(lang, "{} is not a Quillspark configuration file ({})",
             "{} n'est pas un fichier de configuration Quillspark ({})", {path, reason});
}

}  // namespace

RemoteRequests::RemoteRequests(AppContext& app, const ipc::Registry& registry, WindowProcess& window,
                               tray::Tray& tray)
    : app_(app), registry_(registry), window_(window), tray_(tray) {}

// `request` must be a JSON object, since value() throws on anything else. A "cmd" that is missing
// or not a string becomes "", which matches no command and ends in the "not understood" answer.
void RemoteRequests::handle(const json& request, Respond respond) {
  const std::string command = request.value("cmd", json()).is_string() ? request["cmd"].get<std::string>() : "";
  const Lang lang = cli::lang_from_code(request.value("lang", json()).is_string() ? request["lang"].get<std::string>() : "");
  Reply done = [respond](PageResult result) {
    respond(result ? json{{"ok", *result}} : json{{"error", result.error()}});
  };
  const std::string path = cli::path_in(request).value_or("");
  if (command == "show") {
    app_.show_main_window();
    done(json(nullptr));
  } else if (command == "status") {
    status(lang, std::move(done));
  } else if (command == "profile") {
    profile(request, lang, std::move(done));
  } else if (command == "auto" && request.contains("enabled") && request["enabled"].is_boolean()) {
    const bool enabled = request["enabled"].get<bool>();
    ask_page("cli.setAutoSwitch(" + to_js(enabled) + ")", lang, [enabled, done](PageResult result) {
      // A relative path would be resolved against this process's working directory, not that of
      // the command, so it is refused. A missing path has become "" and is refused the same way.
      done(result ? PageResult(json{{"enabled", enabled}}) : result);
    });
  } else if ((command == "export" || command == "import") && path_from_utf8(path).is_absolute()) {
    if (command == "export") {
      export_config(path, lang, std::move(done));
    } else {
      import_config(path, lang, std::move(done));
    }
  } else {
    done(std::unexpected(say(lang, "request not understood: update Quillspark", "requête incomprise : mettez Quillspark à jour")));
  }
}

void RemoteRequests::ask_page(std::string expression, Lang lang, Reply done) {
  ask_page(std::move(expression), lang, std::move(done), kPageTries);
}

void RemoteRequests::ask_page(std::string expression, Lang lang, Reply done, int tries_left) {
  // The expression is spliced in as source code, so callers must pass values through to_js.
  // `await` lets it be a plain value or a promise, and whatever it throws comes back as an "error"
  // member instead of failing the script.
  const std::string body =
      "const cli = window.__quillsparkCli;"
      "if (!cli) return { booting: true };"
      "try { return { value: await (" + expression + ") }; }"
      "catch (error) { return { error: String(error?.message ?? error) }; }";
  window_.run_script(body, [this, expression = std::move(expression), lang, done = std::move(done),
                            tries_left](WindowProcess::Answer result) mutable {
    // No window can run here: asking again would only start another.
    if (!result && window_.unavailable()) {
      return done(std::unexpected(say(lang, "no Quillspark window can run here ({})",
                                      "aucune fenêtre de Quillspark ne peut s'ouvrir ici ({})", {*window_.unavailable()})));
    }
    // A page still loading answers nothing usable: ask again a little later.
    const bool booting = !result || !result->is_object() || result->contains("booting");
    // A failed script run counts as booting too, since the window process may still be starting.
    // The last try, with tries_left at 1, reports the failure instead of waiting again.
    if (booting && tries_left > 1) {
      platform::run_on_event_loop_after(kPagePause, [this, expression = std::move(expression), lang, done = std::move(done), tries_left]() mutable {
        ask_page(std::move(expression), lang, std::move(done), tries_left - 1);
      });
    } else if (booting) {
      done(std::unexpected(say(lang, "the Quillspark window did not start ({})", "la fenêtre de Quillspark n'a pas démarré ({})",
                               {result ? "booting" : result.error()})));
    } else if (const auto error = result->find("error"); error != result->end()) {
      done(std::unexpected(error->is_string() ? error->get<std::string>() : error->dump()));
    } else {
      // The page's own result sits one level down, under "value", so a result with an "error"
      // member of its own, as importText can give, is not mistaken for a thrown error. A missing
      // value becomes null.
      done(result->value("value", json()));
    }
  });
}

// The device is asked first, through the same registered command as the page uses, and a failure
// there only makes "device" null: the rest of the status is still given.
void RemoteRequests::status(Lang lang, Reply done) {
  registry_.dispatch("device_status", json::object(), [this, lang, done = std::move(done)](ipc::Reply device) {
    ask_page("cli.status()", lang, [this, device = device.value_or(json(nullptr)), done](PageResult facts) {
      // A page error is passed on only where a window could run; otherwise the resident's own
      // facts take the place of the page's.
      if (!facts && !window_.unavailable()) return done(facts);
      json status = facts && facts->is_object() ? *facts : resident_status();
      status["device"] = device;
      done(status);
    });
  });
}

json RemoteRequests::resident_status() const {
  // Without a readable configuration, null is passed to read_host_config, so this still yields a
  // status. "program" stays null and the sync phase "windowless", because those facts are the
  // page's.
  const HostConfig config = read_host_config(app_.shared().config.copy().value_or(json(nullptr)));
  const ProfileConfig* active = config.profile(config.active_profile_id);
  return {{"profile", active != nullptr ? profile_facts(*active) : json(nullptr)},
          {"autoSwitch", {{"enabled", config.auto_switch}, {"program", nullptr}}},
          {"deviceWrites", config.device_writes},
          {"sync", {{"phase", "windowless"}, {"queue", 0}}}};
}

// A whole-number "slot" takes precedence over "name" when a request has both. The "missing" text
// is prepared here, while the kind of query is known, for both the page's search and the one
// without a window.
void RemoteRequests::profile(const json& request, Lang lang, Reply done) {
  json query;
  std::string missing;
  if (request.contains("slot") && request["slot"].is_number_integer()) {
    query = {{"slot", request["slot"]}};
    missing = say(lang, "there is no profile in slot {}", "aucun profil dans l'emplacement {}", {to_js(request["slot"])});
  } else if (request.contains("name") && request["name"].is_string()) {
    query = {{"name", request["name"]}};
    missing = say(lang, "there is no profile named “{}”", "aucun profil ne s'appelle « {} »", {request["name"].get<std::string>()});
  } else {
    return done(std::unexpected(say(lang, "request not understood: update Quillspark", "requête incomprise : mettez Quillspark à jour")));
  }
  // The query goes in as a JSON object, so quotes in a name are escaped: a"b is sent as
  // {"name":"a\"b"} and cannot break the expression.
  ask_page("cli.findProfile(" + to_js(query) + ")", lang, [this, query, lang, missing, done](PageResult found) {
    if (!found && window_.unavailable()) return profile_without_window(query, missing, done);
    if (!found) return done(found);
    // An answer that is not an object, or has no string id, means that no profile matched.
    if (!found->is_object() || !(*found)["id"].is_string()) return done(std::unexpected(missing));
    const std::string id = (*found)["id"].get<std::string>();
    const std::string shown = to_js((*found)["slot"]) + " · " + (*found).value("name", "");
    // As a click on the tray's item: the mouse switches, then the window follows.
    tray_.pick_profile(id, [this, lang, id, shown, done] {
      // Asked only once the tray reports the pick as done, so the page is questioned about the new
      // profile. The id is then compared below: an answer naming another profile is a failure,
      // even though the page raised no error.
      ask_page("cli.savedActiveProfile()", lang, [id, shown, lang, done](PageResult active) {
        if (!active) {
          // The switch is done; only the file lags behind, and the user must know both.
          return done(std::unexpected(say(lang, "switched to profile {}, but it could not be saved in config.json ({})",
                                          "passé au profil {}, mais il n'a pas pu être enregistré dans config.json ({})",
                                          {shown, active.error()})));
        }
        if (!active->is_object() || active->value("id", json()) != json(id)) {
          return done(std::unexpected(say(lang, "the window did not take the profile", "la fenêtre n'a pas pris le profil")));
        }
        done(active);
      });
    });
  });
}

// As a click on the tray's item, which keeps the choice in config.json while no window
// runs; names are matched exactly, without the page's folding of case and accents.
void RemoteRequests::profile_without_window(const json& query, const std::string& missing, Reply done) {
  // Goes through the profiles in the tray's order and picks the first match, so of two with the
  // same name only the earlier can be reached by name. A profile without a name compares as "".
  const HostConfig config = read_host_config(app_.shared().config.copy().value_or(json(nullptr)));
  for (const ProfileConfig& profile : tray::listed_profiles(config, "")) {
    const bool wanted = query.contains("slot") ? json(profile.slot) == query["slot"]
                                               : json(profile.name.value_or("")) == query["name"];
    if (!wanted) continue;
    // Copied out before the pick, because the callback may run after `config` and its profiles are
    // gone.
    json facts = profile_facts(profile);
    return tray_.pick_profile(profile.id, [facts, done] { done(facts); });
  }
  done(std::unexpected(missing));
}

void RemoteRequests::export_config(const std::string& path, Lang lang, Reply done) {
  // Checked again just before writing: the page may take a while to answer.
  const auto own_file = [path, lang]() -> std::optional<std::string> {
    if (!storage::is_data_file(path_from_utf8(path))) return std::nullopt;
    return say(lang, "{} is one of Quillspark's own files: export to another file",
               "{} est un des fichiers de Quillspark : exportez vers un autre fichier", {path});
  };
  // Refused before the page is asked, so a forbidden target does not start a window process for
  // nothing.
  if (auto refused = own_file()) return done(std::unexpected(*refused));
  ask_page("cli.exportText()", lang, [path, lang, done, own_file](PageResult text) {
    if (!text) return done(text);
    if (!text->is_string()) return done(std::unexpected(say(lang, "nothing to export", "rien à exporter")));
    if (auto refused = own_file()) return done(std::unexpected(*refused));
    // Reached only with a string from the page: a page error or any other type returns above and
    // leaves the target file untouched.
    if (auto written = platform::write_file_atomically(path_from_utf8(path), text->get_ref<const std::string&>()); !written) {
      return done(std::unexpected(say(lang, "cannot write {}: {}", "impossible d'écrire {} : {}", {path, written.error()})));
    }
    done(path_result(path));
  });
}

void RemoteRequests::import_config(const std::string& path, Lang lang, Reply done) {
  // Whatever the path leads to (a FIFO, a device, a file swapped meanwhile), it is read on
  // a worker, without blocking, within the limits of a configuration: the event loop
  // (the tray, the window's link, other requests) never waits for it.
  app_.executor().run_on_worker([this, path, lang, done = std::move(done)]() mutable {
    // Only the read happens on this thread; the result is moved back to the event loop, where the
    // window and `done` are used.
    auto read = storage::read_import_file(path_from_utf8(path));
    app_.executor().run_on_event_loop([this, path, lang, done = std::move(done), read = std::move(read)]() mutable {
      if (!read && read.error().unreadable) {
        return done(std::unexpected(say(lang, "cannot read {}: {}", "impossible de lire {} : {}", {path, read.error().text})));
      }
      // The file was read but its content was rejected. What passes is encoded twice below, as
      // importText takes text: the inner to_js gives {"a":1}, the outer the string literal
      // "{\"a\":1}".
      if (!read) return done(std::unexpected(not_a_configuration(path, import_reason(read.error().text, lang), lang)));
      // The page checks it as Options' import does, and changes nothing unless it is saved.
      ask_page("cli.importText(" + to_js(to_js(*read)) + ")", lang, [path, lang, done](PageResult imported) {
        if (!imported) return done(imported);
        // A reply without "ok" counts as a refusal, and one without a readable "error" gives "?"
        // as its reason.
        if (imported->value("ok", false) != true) {
          const json reason = imported->value("error", json("?"));
          return done(std::unexpected(not_a_configuration(path, import_reason(reason.is_string() ? reason.get<std::string>() : "?", lang), lang)));
        }
        done(path_result(path));
      });
    });
  });
}

}  // namespace qs
