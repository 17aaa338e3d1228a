/*
 * Shows the UI page in a WebView2 control and carries traffic between it and the host. After the
 * checks in run_shell(), run() starts an asynchronous chain: environment_ready(), then
 * controller_ready(), which attaches handlers and scripts before load_page(). serve() answers
 * document requests, message_from_page() receives the page's commands and script results, and
 * emit() and run_script() go the other way through ExecuteScript. The COM pointers stay null until
 * their step of the chain has run, so code that can be reached earlier tests them first.
 */
#include "platform/shell.h"

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "build_settings.h"
#include "ipc/message.h"
#include "platform/event_loop.h"
#include "platform/page_crash_guard.h"
#include "platform/system_language.h"
#include "platform/ui_content.h"
#include "platform/window_texts.h"
#include "platform/windows/com_callback.h"
#include "platform/windows/downloads.h"
#include "platform/windows/main_window.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/no_web_engine.h"
#include "platform/windows/ui_documents.h"
#include "platform/windows/webview2_loader.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {
namespace {

using nlohmann::json;

const std::string kUiIndex = std::string(kUiOrigin) + "index.html";
constexpr const char* kFatal = "error while running Quillspark";

// Before the page's own scripts: the channel the relay posts to, over WebView2's
// postMessage, each request answered by the host's {"re": id, "ok"|"error"}.
constexpr const wchar_t* kChannelScript = LR"JS((() => {
  const webview = window.chrome && window.chrome.webview;
  if (!webview || window.top !== window) return;
  let next = 0;
  const waiting = new Map();
  webview.addEventListener("message", (event) => {
    const reply = event.data;
    if (!reply || typeof reply.re !== "number" || !waiting.has(reply.re)) return;
    const { resolve, reject } = waiting.get(reply.re);
    waiting.delete(reply.re);
    if (typeof reply.error === "string") reject(new Error(reply.error));
    else resolve(reply.ok);
  });
  const quillspark = Object.freeze({
    postMessage(message) {
      const id = ++next;
      return new Promise((resolve, reject) => {
        waiting.set(id, { resolve, reject });
        webview.postMessage({ id, message });
      });
    },
  });
  Object.defineProperty(window, "webkit", { value: Object.freeze({ messageHandlers: Object.freeze({ quillspark }) }) });
})();)JS";

// Invalid UTF-8 is replaced instead of making dump() throw, so one bad string from a command
// cannot stop a reply or an event.
std::string to_js(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Takes over a string that WebView2 allocated for the caller, and frees it. A getter that failed
// leaves null, which becomes an empty string.
std::string take_string(LPWSTR text) {
  std::string out = text != nullptr ? narrow(text) : std::string();
  CoTaskMemFree(text);
  return out;
}

// The origin ends in a slash, so a longer host name that merely begins the same way does not
// match.
bool is_ui_uri(std::string_view uri) { return uri.starts_with(kUiOrigin); }

std::wstring user_data_folder() {
  // Local, not roaming: the engine's caches and the page's local storage stay on this machine.
  PWSTR local = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local))) folder = local;
  // The buffer is the caller's to free whether or not the call succeeded, and null is accepted.
  CoTaskMemFree(local);
  return (folder / build::kAppIdentifier / L"WebView2").wstring();
}

// Clears the pointer as well, so a second release does nothing.
template <typename T>
void release(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

// Lives on the event loop's thread, where WebView2 delivers its callbacks. Those callbacks capture
// this, so the object has to outlast the view; run_shell() never deletes it.
class WindowsShell final : public Shell, public ipc::EventSink {
 public:
  WindowsShell(const WebView2Loader& loader, ShellOptions options) : loader_(loader), options_(std::move(options)) {}

  int run();

  void show_main_window() override {
    if (window_ != nullptr) window_->show();
  }
  // Only ends the message loop; run() then returns the code to run_shell().
  void exit(int code) override { quit_message_loop(code); }
  ipc::EventSink& events() override { return *this; }
  void add_icon_folder(const std::string&) override {}

  WindowState main_window_state() override {
    WindowState state;
    // Before run() has created the window the default state is reported.
    if (window_ == nullptr) return state;
    state.visible = window_->visible();
    const SIZE size = window_->size();
    state.width = size.cx;
    state.height = size.cy;
    state.menus_requested = menus_requested_;
    state.menus_shown = menus_shown_;
    state.page_reloads = reloads_;
    state.waiting_for_reload = waiting_for_reload_;
    return state;
  }

  void run_script(const std::string& body, std::function<void(ScriptResult)> done) override;

  void emit(std::string_view name, const json& payload) noexcept override {
    try {
      // For a name "x" and payload {"a":1} the script ends in __quillsparkEmit("x",{"a":1}). The
      // test in front drops the event quietly when the page has not defined that function yet.
      std::string script = "window.__quillsparkEmit&&window.__quillsparkEmit(" + to_js(json(name)) + "," +
                           to_js(payload) + ")";
      // The view may be used only on its own thread, so the script is moved there, and view_ is
      // tested only when the task runs.
      run_on_event_loop([this, script = std::move(script)] {
        if (view_ != nullptr) view_->ExecuteScript(widen(script).c_str(), nullptr);
      });
    } catch (...) {
      // An event that cannot be delivered is dropped.
    }
  }

 private:
  // Looked up on each call, so a language changed while the window is open takes effect.
  const WindowTexts& texts() const {
    return window_texts(options_.ui_lang ? options_.ui_lang() : std::string(), system_language());
  }
  // For errors found once the loop is running: it prints the reason and makes run() return 1. The
  // caller must still return by itself.
  void fail(std::string_view why) {
    std::fprintf(stderr, "%s\n%.*s\n", kFatal, static_cast<int>(why.size()), why.data());
    exit(1);
  }
  HRESULT environment_ready(HRESULT result, ICoreWebView2Environment* environment);
  HRESULT controller_ready(HRESULT result, ICoreWebView2Controller* controller);
  void configure();
  void watch_page();
  void serve(ICoreWebView2WebResourceRequestedEventArgs* args);
  void message_from_page(ICoreWebView2WebMessageReceivedEventArgs* args);
  void window_action(std::string_view action);
  void filter_context_menu(ICoreWebView2ContextMenuRequestedEventArgs* args);
  void page_failed(ICoreWebView2ProcessFailedEventArgs* args);
  void load_page() { view_->Navigate(widen(kUiIndex).c_str()); }

  // Only a reference is kept, so the loader must outlive the shell.
  const WebView2Loader& loader_;
  ShellOptions options_;
  MainWindow* window_ = nullptr;
  ICoreWebView2Environment* environment_ = nullptr;
  ICoreWebView2Controller* controller_ = nullptr;
  ICoreWebView2* view_ = nullptr;
  PageCrashGuard guard_;
  // Callbacks of scripts still running, keyed by the id that their result message carries back.
  std::map<std::int64_t, std::function<void(ScriptResult)>> scripts_;
  std::int64_t next_script_ = 0;
  // Every context menu request counts here; menus_shown_ counts only those let through for a text
  // field.
  int menus_requested_ = 0;
  int menus_shown_ = 0;
  int reloads_ = 0;
  bool waiting_for_reload_ = false;
  // Set before setup is called, so setup runs at most once.
  bool started_ = false;
};

int WindowsShell::run() {
  auto window = MainWindow::create({
      .resized =
          [this](RECT page) {
            // The window can report its size and position before the controller exists;
            // controller_ready() sets the first bounds itself.
            if (controller_ != nullptr) controller_->put_Bounds(page);
          },
      .moved =
          [this] {
            if (controller_ != nullptr) controller_->NotifyParentWindowPositionChanged();
          },
      .visibility_changed =
          [this](bool visible) {
            if (options_.visibility_changed) options_.visibility_changed(visible);
          },
  });
  if (!window) {
    std::fprintf(stderr, "%s\n%s\n", kFatal, window.error().c_str());
    return 1;
  }
  window_ = *window;
  const std::wstring data = user_data_folder();
  // Only starts the work. The handler is called later from the message loop below, so a failure
  // here is returned directly while later ones go through fail().
  const HRESULT started = loader_.create_environment()(
      nullptr, data.c_str(), nullptr,
      com_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>(
          [this](HRESULT result, ICoreWebView2Environment* environment) {
            return environment_ready(result, environment);
          }));
  if (FAILED(started)) {
    std::fprintf(stderr, "%s\nWebView2 (0x%08lx)\n", kFatal, static_cast<unsigned long>(started));
    return 1;
  }
  return run_message_loop();
}

HRESULT WindowsShell::environment_ready(HRESULT result, ICoreWebView2Environment* environment) {
  if (FAILED(result) || environment == nullptr) {
    fail("WebView2 environment (" + std::to_string(static_cast<unsigned long>(result)) + ")");
    // The failure has been dealt with by fail(), so WebView2 is told the handler itself succeeded.
    return S_OK;
  }
  environment_ = environment;
  // COM lends the argument for the length of the call; keeping it needs a reference of our own.
  environment_->AddRef();
  environment_->CreateCoreWebView2Controller(
      window_->handle(),
      com_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>(
          [this](HRESULT done, ICoreWebView2Controller* controller) { return controller_ready(done, controller); }));
  return S_OK;
}

HRESULT WindowsShell::controller_ready(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || controller == nullptr) {
    fail("WebView2 controller (" + std::to_string(static_cast<unsigned long>(result)) + ")");
    return S_OK;
  }
  controller_ = controller;
  controller_->AddRef();
  controller_->get_CoreWebView2(&view_);
  controller_->put_Bounds(window_->page_bounds());
  // Settings, handlers and injected scripts all come before load_page(): scripts apply only to
  // documents created later, and the first request must already find serve() attached.
  configure();
  watch_page();
  watch_downloads(view_, window_->handle(), *this);
  view_->AddScriptToExecuteOnDocumentCreated(kChannelScript, nullptr);
  // Order matters, as the scripts run in the order they were added: the channel comes first
  // because the relay posts to it.
  for (const char* glue : {"relay.js", "bridge.js"}) {
    if (auto code = ui_document(glue)) view_->AddScriptToExecuteOnDocumentCreated(widen(*code).c_str(), nullptr);
  }
  load_page();
  // The view exists by now, so setup may already call run_script() or emit().
  if (!started_ && options_.setup) {
    started_ = true;
    auto done = options_.setup(*this);
    if (!done) fail(done.error());
  }
  return S_OK;
}

void WindowsShell::configure() {
  ICoreWebView2Settings* settings = nullptr;
  if (SUCCEEDED(view_->get_Settings(&settings)) && settings != nullptr) {
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
    settings->put_IsBuiltInErrorPageEnabled(FALSE);
    // The variable's presence decides, whatever its value.
    settings->put_AreDevToolsEnabled(std::getenv("QUILLSPARK_DEVTOOLS") != nullptr);
    // An application, not a browser: no F5, Ctrl+P, Ctrl+F or history keys.
    ICoreWebView2Settings3* keys = nullptr;
    // Newer interfaces are asked for one by one; on a runtime that lacks one, that setting is
    // skipped and the rest still apply.
    if (SUCCEEDED(settings->QueryInterface(__uuidof(ICoreWebView2Settings3), reinterpret_cast<void**>(&keys)))) {
      keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
      release(keys);
    }
    release(settings);
  }
  ICoreWebView2Controller2* colours = nullptr;
  if (SUCCEEDED(controller_->QueryInterface(__uuidof(ICoreWebView2Controller2), reinterpret_cast<void**>(&colours)))) {
    // Alpha 255 makes it opaque; this dark colour fills the view until the page has painted.
    colours->put_DefaultBackgroundColor({255, 0x09, 0x0c, 0x15});
    release(colours);
  }
}

void WindowsShell::watch_page() {
  // WebResourceRequested is raised only for addresses matching a filter, so without this line
  // serve() would never be called.
  view_->AddWebResourceRequestedFilter((widen(kUiOrigin) + L"*").c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  view_->add_WebResourceRequested(
      com_callback<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                   ICoreWebView2WebResourceRequestedEventArgs*>(
          [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            serve(args);
            return S_OK;
          }),
      nullptr);
  // Only our own documents; never history walks or reloads that would throw the UI's
  // state away.
  view_->add_NavigationStarting(
      com_callback<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                   ICoreWebView2NavigationStartingEventArgs*>(
          [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            // Two tests must pass. A reload of index.html has the right origin, but its kind is
            // not a new document, so it is cancelled. A runtime without the newer interface gets
            // the origin test alone.
            bool allowed = is_ui_uri(take_string(uri));
            ICoreWebView2NavigationStartingEventArgs3* kind_args = nullptr;
            if (allowed && SUCCEEDED(args->QueryInterface(__uuidof(ICoreWebView2NavigationStartingEventArgs3),
                                                          reinterpret_cast<void**>(&kind_args)))) {
              COREWEBVIEW2_NAVIGATION_KIND kind = COREWEBVIEW2_NAVIGATION_KIND_NEW_DOCUMENT;
              kind_args->get_NavigationKind(&kind);
              allowed = kind == COREWEBVIEW2_NAVIGATION_KIND_NEW_DOCUMENT;
              release(kind_args);
            }
            if (!allowed) args->put_Cancel(TRUE);
            return S_OK;
          }),
      nullptr);
  view_->add_FrameNavigationStarting(
      com_callback<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                   ICoreWebView2NavigationStartingEventArgs*>(
          [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            // The UI has no frames of its own to load, so each frame navigation is cancelled
            // whatever its address.
            args->put_Cancel(TRUE);
            return S_OK;
          }),
      nullptr);
  view_->add_NewWindowRequested(
      com_callback<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                   ICoreWebView2NewWindowRequestedEventArgs*>(
          [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            // Marked as handled without supplying a window, so the request for a new one ends
            // here.
            args->put_Handled(TRUE);
            return S_OK;
          }),
      nullptr);
  view_->add_WebMessageReceived(
      com_callback<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                   ICoreWebView2WebMessageReceivedEventArgs*>(
          [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            message_from_page(args);
            return S_OK;
          }),
      nullptr);
  view_->add_ProcessFailed(
      com_callback<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*>(
          [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
            page_failed(args);
            return S_OK;
          }),
      nullptr);
  ICoreWebView2_11* menus = nullptr;
  if (SUCCEEDED(view_->QueryInterface(__uuidof(ICoreWebView2_11), reinterpret_cast<void**>(&menus)))) {
    menus->add_ContextMenuRequested(
        com_callback<ICoreWebView2ContextMenuRequestedEventHandler, ICoreWebView2*,
                     ICoreWebView2ContextMenuRequestedEventArgs*>(
            [this](ICoreWebView2*, ICoreWebView2ContextMenuRequestedEventArgs* args) {
              filter_context_menu(args);
              return S_OK;
            }),
        nullptr);
    release(menus);
  }
}

void WindowsShell::serve(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ICoreWebView2WebResourceRequest* request = nullptr;
  if (FAILED(args->get_Request(&request)) || request == nullptr) return;
  LPWSTR uri = nullptr;
  request->get_Uri(&uri);
  release(request);
  // A path that ui_document_path() rejects and a name with no resource end the same way, as a 404
  // with an empty body. The content policy goes out with both kinds of answer.
  const auto path = ui_document_path(take_string(uri), kUiOrigin);
  const auto document = path ? ui_document(*path) : std::nullopt;
  IStream* body = nullptr;
  std::wstring headers = L"Content-Security-Policy: " + widen(kUiContentPolicy);
  int status = 404;
  const wchar_t* reason = L"Not Found";
  if (document) {
    body = SHCreateMemStream(reinterpret_cast<const BYTE*>(document->data()), static_cast<UINT>(document->size()));
    headers += L"\r\nContent-Type: " + widen(ui_content_type(*path));
    status = 200;
    reason = L"OK";
  }
  ICoreWebView2WebResourceResponse* response = nullptr;
  if (SUCCEEDED(environment_->CreateWebResourceResponse(body, status, reason, headers.c_str(), &response))) {
    args->put_Response(response);
    // The args and the response hold references of their own, so the local ones to response and
    // body are dropped here.
    release(response);
  }
  release(body);
}

void WindowsShell::message_from_page(ICoreWebView2WebMessageReceivedEventArgs* args) {
  // Only our own documents may reach the host.
  LPWSTR source = nullptr;
  args->get_Source(&source);
  if (!is_ui_uri(take_string(source))) return;
  LPWSTR text = nullptr;
  args->get_WebMessageAsJson(&text);
  // Parsing without exceptions gives a discarded value for bad text, which then fails the object
  // test.
  const json envelope = json::parse(take_string(text), nullptr, false);
  if (!envelope.is_object()) return;
  // Two shapes arrive here: {script, value or error} from the wrapper in run_script(), and {id,
  // message} from the channel script. An unknown script id is ignored.
  if (auto script = envelope.find("script"); script != envelope.end() && script->is_number_integer()) {
    auto found = scripts_.find(script->get<std::int64_t>());
    if (found == scripts_.end()) return;
    // Taken out of the map before it is called, so a callback that starts another script can
    // change scripts_ freely.
    auto done = std::move(found->second);
    scripts_.erase(found);
    if (auto error = envelope.find("error"); error != envelope.end()) {
      return done(std::unexpected(error->is_string() ? error->get<std::string>() : "script failed"));
    }
    // The value is JSON inside a JSON string, hence the second parse: a script returning 2 sends
    // "2", which becomes the number 2.
    return done(json::parse(envelope.value("value", "null"), nullptr, false));
  }
  // Without a whole-number id the page could not match a reply to its promise, so none is sent.
  const json id = envelope.value("id", json());
  if (!id.is_number_integer()) return;
  // Holds the id by value because a command may answer long after this function has returned.
  auto reply = [this, id](const json& answer) {
    if (view_ != nullptr) view_->PostWebMessageAsJson(widen(to_js(answer)).c_str());
  };
  auto read = ipc::read_message(to_js(envelope.value("message", json())));
  if (!read) return reply({{"re", id}, {"error", read.error()}});
  const json& message = *read;
  // Window actions are tested before commands and answered with a null result straight away, even
  // when window_action() does not know the name.
  if (auto win = message.find("win"); win != message.end() && win->is_string()) {
    window_action(win->get<std::string>());
    return reply({{"re", id}, {"ok", nullptr}});
  }
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return reply({{"re", id}, {"error", "bad message"}});
  options_.run_command(cmd->get<std::string>(), message.value("args", json::object()),
                       [reply, id](CommandReply result) {
                         reply(result ? json{{"re", id}, {"ok", *result}} : json{{"re", id}, {"error", result.error()}});
                       });
}

void WindowsShell::window_action(std::string_view action) {
  if (action == "minimize") {
    window_->minimize();
  } else if (action == "toggleMaximize") {
    window_->toggle_maximize();
  } else if (action == "startDragging") {
    window_->start_dragging();
  } else if (action == "close") {
    window_->close();
  }
}

void WindowsShell::filter_context_menu(ICoreWebView2ContextMenuRequestedEventArgs* args) {
  ++menus_requested_;
  ICoreWebView2ContextMenuTarget* target = nullptr;
  // Stays FALSE if the target cannot be read, so in doubt no menu appears.
  BOOL editable = FALSE;
  if (SUCCEEDED(args->get_ContextMenuTarget(&target)) && target != nullptr) {
    target->get_IsEditable(&editable);
    release(target);
  }
  // Only text fields get a menu, and only its edit items.
  if (!editable) {
    args->put_Handled(TRUE);
    return;
  }
  ICoreWebView2ContextMenuItemCollection* items = nullptr;
  if (FAILED(args->get_MenuItems(&items)) || items == nullptr) return;
  UINT32 count = 0;
  items->get_Count(&count);
  // Goes from the end because removing an item shifts those after it: taking out index 1 of three
  // leaves index 0, the next to be looked at, in place.
  for (UINT32 i = count; i-- > 0;) {
    ICoreWebView2ContextMenuItem* item = nullptr;
    if (FAILED(items->GetValueAtIndex(i, &item)) || item == nullptr) continue;
    LPWSTR name = nullptr;
    item->get_Name(&name);
    const std::string kept = take_string(name);
    release(item);
    // These names are WebView2's fixed identifiers, not the translated labels, so the test holds
    // in every language.
    if (kept != "cut" && kept != "copy" && kept != "paste" && kept != "selectAll") items->RemoveValueAtIndex(i);
  }
  release(items);
  ++menus_shown_;
}

void WindowsShell::page_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  // If the kind cannot be read, the failure is treated as an ended page and recovery is attempted.
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
  args->get_ProcessFailedKind(&kind);
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    // The engine itself is gone: the resident starts a fresh window when it is wanted.
    fail("the WebView2 browser process ended");
    return;
  }
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
    return;
  }
  // The guard weighs the time of this failure against earlier ones; it is what stops a page that
  // crashes on loading from being reloaded without end.
  if (guard_.page_ended(PageCrashGuard::Clock::now()) == PageCrashGuard::Next::reload) {
    std::fprintf(stderr, "Quillspark: the window's page ended; loading it again\n");
    ++reloads_;
    load_page();
    return;
  }
  std::fprintf(stderr, "Quillspark: the window's page ended again within moments; waiting for Reload\n");
  // The dialog pumps messages while it is open, so main_window_state() can still be asked and
  // reports the wait.
  waiting_for_reload_ = true;
  const WindowTexts& text = texts();
  // Modal: nothing loops until the user answers Reload.
  const std::wstring title = widen(text.stopped_title);
  const std::wstring line = widen(text.stopped_line);
  const std::wstring reload = widen(text.reload);
  const TASKDIALOG_BUTTON button{IDOK, reload.c_str()};
  TASKDIALOGCONFIG dialog{};
  dialog.cbSize = sizeof dialog;
  dialog.hwndParent = window_->handle();
  dialog.pszWindowTitle = L"Quillspark";
  dialog.pszMainIcon = TD_WARNING_ICON;
  dialog.pszMainInstruction = title.c_str();
  dialog.pszContent = line.c_str();
  dialog.cButtons = 1;
  dialog.pButtons = &button;
  dialog.nDefaultButton = IDOK;
  TaskDialogIndirect(&dialog, nullptr, nullptr, nullptr);
  waiting_for_reload_ = false;
  load_page();
}

// The body becomes that of an async function, so it may use await and must return its result. With
// id 3, "return 2" posts {script: 3, value: "2"} and done receives 2; returning nothing gives
// null, and a thrown error gives its message.
void WindowsShell::run_script(const std::string& body, std::function<void(ScriptResult)> done) {
  if (view_ == nullptr) return done(std::unexpected("no window"));
  const std::int64_t id = ++next_script_;
  // Stored before the script starts, so its answer finds the callback waiting.
  scripts_.emplace(id, std::move(done));
  // ExecuteScript does not wait for promises: the result comes back as a message.
  const std::string wrapped =
      "(async () => {" + body + "})().then("
      "(value) => window.chrome.webview.postMessage({script: " + std::to_string(id) +
      ", value: JSON.stringify(value ?? null)}),"
      "(error) => window.chrome.webview.postMessage({script: " + std::to_string(id) +
      ", error: String(error && error.message || error)}));";
  view_->ExecuteScript(widen(wrapped).c_str(), nullptr);
}

}  // namespace

// WebView2 in a borderless window: the UI documents served from the program's resources
// on one fixed origin, nothing else loaded or opened, the page's commands through
// postMessage. Without the WebView2 Runtime, a plain message and kNoWebEngineExit.
int run_shell(int, char**, ShellOptions options) {
  // Has to come before the first window is created, as awareness cannot be changed after that.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  auto loader = WebView2Loader::load();
  if (!loader) {
    std::fprintf(stderr, "%s\n%s\n", kFatal, loader.error().c_str());
    return 1;
  }
  // Checked before COM and the window are set up, so a machine without the runtime gets the
  // message and its own exit code instead of a failed start.
  if (!loader->runtime_installed()) {
    tell_no_web_engine(options.ui_lang ? options.ui_lang() : std::string(), options.shown_at_start);
    return kNoWebEngineExit;
  }
  // WebView2 needs a single-threaded apartment with a message loop, which is this thread once
  // run() is reached.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    std::fprintf(stderr, "%s\nCOM\n", kFatal);
    return 1;
  }
  // The event loop that run_on_event_loop reaches; kept until the process ends.
  static auto executor = make_executor();
  if (!executor) {
    std::fprintf(stderr, "%s\n%s\n", kFatal, executor.error().c_str());
    return 1;
  }
  // Never destroyed: events may still come until the process ends.
  auto* shell = new WindowsShell(*new WebView2Loader(*loader), std::move(options));
  return shell->run();
}

}  // namespace qs::platform
