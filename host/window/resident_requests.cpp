/*
 * Maps the "do" member of a message to one call on the shell and passes the outcome to respond, at
 * once or, for a script, when its result arrives.
 */
#include "window/resident_requests.h"

namespace qs::window {
namespace {

using nlohmann::json;

json state_of(const platform::Shell::WindowState& state) {
  return {{"visible", state.visible},
          {"decorated", state.decorated},
          {"width", state.width},
          {"height", state.height},
          {"menusRequested", state.menus_requested},
          {"menusShown", state.menus_shown},
          {"lastMenu", state.last_menu},
          {"pageReloads", state.page_reloads},
          {"waitingForReload", state.waiting_for_reload}};
}

}  // namespace

void answer_resident(platform::Shell& shell, const json& message, Respond respond,
                     const std::function<json(const json& path)>& save) {
  // The message must be a JSON object, since value() throws on other kinds; a missing "do" becomes
  // empty and ends as unknown.
  const std::string what = message.value("do", "");
  // The one request without an answer: respond is not called.
  if (what == "event") {
    shell.events().emit(message.value("name", ""), message.value("payload", json()));
  } else if (what == "show") {
    shell.show_main_window();
    respond(json(nullptr));
  } else if (what == "state") {
    respond(state_of(shell.main_window_state()));
  } else if (what == "eval" && message.contains("body") && message["body"].is_string()) {
    // The callback holds its own copy of respond, so it can outlive this call.
    shell.run_script(message["body"].get<std::string>(),
                     [respond](platform::Shell::ScriptResult result) { respond(std::move(result)); });
  } else if (what == "save" && save) {
    // A missing path is passed as null, which cancels the waiting dialog.
    respond(save(message.value("path", json())));
  } else {
    respond(std::unexpected("unknown request"));
  }
}

}  // namespace qs::window
