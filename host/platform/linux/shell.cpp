/*
 * Runs the application's GTK window, whose WebKit view shows the UI, on a GLib main loop. run
 * starts the loop, and its first callback builds the window and then calls the setup option. From
 * there messages of the page reach on_message, which carries out window actions itself and hands
 * commands to run_command, answering when the result comes. In the other direction emit and
 * run_script evaluate JavaScript in the page. on_decide_policy keeps the view on the UI's own
 * documents.
 */
#include "platform/shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "build_settings.h"
#include "core/gref.h"
#include "ipc/message.h"
#include "platform/event_loop.h"
#include "platform/linux/downloads.h"
#include "platform/linux/page_guards.h"
#include "platform/linux/page_recovery.h"
#include "platform/linux/side_buttons.h"
#include "platform/linux/ui_scheme.h"
#include "platform/system_language.h"
#include "platform/window_texts.h"

namespace qs::platform {
namespace {

using nlohmann::json;
using namespace linux_shell;

// The first size of the window and the smallest it can be given, in GTK's logical pixels.
constexpr int kWidth = 1380;
constexpr int kHeight = 860;
constexpr int kMinWidth = 1100;
constexpr int kMinHeight = 680;
constexpr const char* kFatal = "error while running Quillspark";

// By default dump throws on a string that is not valid UTF-8; here the bad bytes become U+FFFD, so
// that a stray byte in a file name does not cost the whole answer.
std::string to_js(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The address is null while the view has loaded nothing, and that does not count as ours.
bool is_ui_uri(const char* uri) {
  return uri != nullptr && std::string_view(uri).starts_with(kUiOrigin);
}

// The relay script and the message handler must both be given this name: a channel registered in
// one world does not exist in another.
constexpr const char* kBridgeWorld = "quillspark-bridge";

// Runs `code` at the start of each of our documents in the main frame, in `world`
// (nullptr: the page's own); takes the bytes.
void add_top_frame_script(WebKitUserContentManager* content, GBytes* code, const char* world) {
  // With no bytes the script is left out and the window is still built.
  if (code == nullptr) return;
  // GBytes carry a length and no terminating zero, while WebKit wants a C string. The copy
  // supplies the zero, and has to be made before the bytes are released.
  std::string source(static_cast<const char*>(g_bytes_get_data(code, nullptr)), g_bytes_get_size(code));
  g_bytes_unref(code);
  const char* allow[] = {"quillspark://app/*", nullptr};
  WebKitUserScript* script =
      world != nullptr ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                                          allow, nullptr)
                       : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

// The window side and the event side of the application in one object. window_, view_, guards_ and
// recovery_ are empty until build_window has run, which is why the methods that can be called
// earlier test for it. Signal handlers and posted tasks hold a bare pointer to the shell, so it
// has to live as long as they can run.
class LinuxShell final : public Shell, public ipc::EventSink {
 public:
  explicit LinuxShell(ShellOptions options) : options_(std::move(options)) {}

  int run(int argc, char** argv);

  // A closed window is merely hidden and a minimized one is iconified: the first call undoes the
  // one, the second the other, and the third brings the window to the front.
  void show_main_window() override {
    if (window_ == nullptr) return;
    gtk_widget_show(window_);
    gtk_window_deiconify(GTK_WINDOW(window_));
    gtk_window_present(GTK_WINDOW(window_));
  }

  // The loop stops after the current callback returns, and run then hands back the code stored
  // here.
  void exit(int code) override {
    exit_code_ = code;
    g_main_loop_quit(loop_);
  }

  ipc::EventSink& events() override { return *this; }

  void add_icon_folder(const std::string& folder) override {
    gtk_icon_theme_append_search_path(gtk_icon_theme_get_default(), folder.c_str());
    // setup runs when the window is already built, so the icon name is given again once the theme
    // has the new folder to look in.
    if (window_ != nullptr) gtk_window_set_icon_name(GTK_WINDOW(window_), build::kAppIdentifier);
  }

  WindowState main_window_state() override {
    WindowState state;
    if (window_ == nullptr) return state;
    state.visible = gtk_widget_get_mapped(window_);
    state.decorated = gtk_window_get_decorated(GTK_WINDOW(window_));
    gtk_window_get_size(GTK_WINDOW(window_), &state.width, &state.height);
    // guards_ and recovery_ are made in the same build_window call as window_, so the null test
    // above covers them too.
    state.menus_requested = guards_->menus().requested;
    state.menus_shown = guards_->menus().shown;
    state.last_menu = guards_->menus().last_shown;
    state.page_reloads = recovery_->reloads();
    state.waiting_for_reload = recovery_->waiting_for_user();
    return state;
  }

  void run_script(const std::string& body, std::function<void(ScriptResult)> done) override;

  // The script text is made on the caller's thread, as payload is a reference that may be gone by
  // the time the task runs. The view is touched on the event loop alone, as GTK and WebKit
  // require.
  void emit(std::string_view name, const json& payload) noexcept override {
    try {
      // In a page that has not defined the function yet, the part before && ends the expression
      // and the event is lost. An event "x" with payload {"n":1} becomes
      // __quillsparkEmit("x",{"n":1}), both arguments being JSON.
      std::string script = "window.__quillsparkEmit&&window.__quillsparkEmit(" + to_js(json(name)) + "," +
                           to_js(payload) + ")";
      platform::run_on_event_loop([this, script = std::move(script)] {
        // Tested when the task runs, not when it is posted, as the window may have been built in
        // between.
        if (view_ != nullptr) {
          webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                              nullptr);
        }
      });
    } catch (...) {
      // An event that cannot be delivered is dropped.
    }
  }

 private:
  static gboolean on_loop_started(gpointer data);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer data);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer);

  bool start();
  void build_window();
  void window_action(std::string_view action);
  const WindowTexts& texts() const;

  static void on_visible(GObject* window, GParamSpec*, gpointer data);

  // ui_lang, setup, visibility_changed and choose_save_path may be left empty, as they are tested
  // before use. run_command is called without a test and must be set.
  ShellOptions options_;
  GMainLoop* loop_ = g_main_loop_new(nullptr, FALSE);
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<PageGuards> guards_;
  std::unique_ptr<PageRecovery> recovery_;
  int exit_code_ = 0;
};

// Loads the page last, so that the scripts, the message channel, the navigation policy and the
// guards are in place before the first document starts.
void LinuxShell::build_window() {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window_, "main");
  gtk_window_set_title(GTK_WINDOW(window_), "Quillspark");
  gtk_window_set_icon_name(GTK_WINDOW(window_), build::kAppIdentifier);
  gtk_window_set_default_size(GTK_WINDOW(window_), kWidth, kHeight);
  GdkGeometry hints{};
  hints.min_width = kMinWidth;
  hints.min_height = kMinHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  // Without the system's title bar, moving, minimizing, maximizing and closing are asked for by
  // the page, through window_action.
  gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
  // Closing hides: the UI, the tray and the background threads live on.
  g_signal_connect(window_, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
  // The property changes on hiding as well as on showing, so a window hidden by its close button
  // is reported too.
  g_signal_connect(window_, "notify::visible", G_CALLBACK(on_visible), this);

  WebKitWebContext* context = webkit_web_context_get_default();
  // One local document: no page or resource caches worth their memory.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_ui_scheme(context);
  // Comes after the window is created, as the fallback save dialog is given it.
  watch_downloads(context, *this,
                  options_.choose_save_path ? options_.choose_save_path
                                            : system_save_dialog(GTK_WINDOW(window_), options_.ui_lang));

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The channel exists only in a script world of the bridge's own, where nothing but
  // the relay runs, in the main frame alone: no other frame can reach the host.
  add_top_frame_script(content, bridge_relay(), kBridgeWorld);
  // This one goes into the page's own world, where emit and run_script evaluate their code.
  add_top_frame_script(content, bridge_glue(), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "quillspark",
                                                                         kBridgeWorld);
  // The part after "::" must be the name registered just above, or on_message is not called.
  g_signal_connect(content, "script-message-with-reply-received::quillspark",
                   G_CALLBACK(on_message), this);

  // Both properties can be set only while the view is being constructed, hence g_object_new
  // instead of a plain constructor followed by setters.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                       "user-content-manager", content, nullptr));
  // The view holds its own reference by now.
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  // A flat, CSS-drawn UI: software rendering starts faster and spares the GL stack's memory.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The variable's presence is what counts: even an empty value turns the inspector on.
  webkit_settings_set_enable_developer_extras(settings, g_getenv("QUILLSPARK_DEVTOOLS") != nullptr);
  // About rgb(15, 17, 21), shown behind the page until it paints, in place of a white flash.
  GdkRGBA background{0.059, 0.067, 0.082, 1.0};
  webkit_web_view_set_background_color(view_, &background);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  auto texts = [this]() -> const WindowTexts& { return this->texts(); };
  guards_ = std::make_unique<PageGuards>(view_, texts);
  forward_side_buttons(view_);
  // The page, and over it the message shown when the page cannot be brought back.
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view_));
  recovery_ = std::make_unique<PageRecovery>(GTK_OVERLAY(overlay), view_, texts);
  gtk_container_add(GTK_CONTAINER(window_), overlay);
  // Shows the content but not window_ itself, which stays hidden until show_main_window while the
  // page already loads.
  gtk_widget_show_all(overlay);
  webkit_web_view_load_uri(view_, kUiIndex);
}

// Works the language out at each call, and the guards and the recovery are given a function rather
// than the texts, so a language changed while running can take effect. Without ui_lang an empty
// language is passed on beside the system's.
const WindowTexts& LinuxShell::texts() const {
  const std::string lang = options_.ui_lang ? options_.ui_lang() : std::string();
  return window_texts(lang, platform::system_language());
}

// The window comes first, so setup receives a shell whose window and view exist. On failure the
// general message goes to stderr, then the reason if there is one, and the caller ends the loop.
bool LinuxShell::start() {
  build_window();
  if (options_.setup) {
    auto done = options_.setup(*this);
    if (!done) {
      std::fprintf(stderr, "%s\n", kFatal);
      if (!done.error().empty()) std::fprintf(stderr, "%s\n", done.error().c_str());
      return false;
    }
  }
  return true;
}

// Runs inside the loop on purpose: quitting a loop that has not started has no effect, so a start
// that failed before g_main_loop_run could not end it. Returning G_SOURCE_REMOVE keeps it from
// running again.
gboolean LinuxShell::on_loop_started(gpointer data) {
  auto* self = static_cast<LinuxShell*>(data);
  if (!self->start()) self->exit(1);
  return G_SOURCE_REMOVE;
}

void LinuxShell::on_visible(GObject* window, GParamSpec*, gpointer data) {
  auto* self = static_cast<LinuxShell*>(data);
  if (self->options_.visibility_changed) self->options_.visibility_changed(gtk_widget_get_visible(GTK_WIDGET(window)));
}

// An unknown action is ignored, and on_message still answers the page as if it were done.
void LinuxShell::window_action(std::string_view action) {
  if (window_ == nullptr) return;
  auto* window = GTK_WINDOW(window_);
  if (action == "minimize") {
    gtk_window_iconify(window);
  } else if (action == "toggleMaximize") {
    if (gtk_window_is_maximized(window)) {
      gtk_window_unmaximize(window);
    } else {
      gtk_window_maximize(window);
    }
  } else if (action == "startDragging") {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) return;
    int x = 0;
    int y = 0;
    // The page's message carries no mouse event, so the drag starts from where the pointer is now,
    // in the screen's coordinates, as if by button 1, the left one.
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(window, 1, x, y, GDK_CURRENT_TIME);
  } else if (action == "close") {
    // Goes through "delete-event" like the system's own close, so the window is hidden, not
    // destroyed.
    gtk_window_close(window);
  }
}

// Takes {"win":"minimize"} for the window or {"cmd":"name","args":{...}} for a command; when both
// are there, "win" is the one obeyed. It returns TRUE on every path, because the reply has either
// been given here or been handed to the command's callback.
gboolean LinuxShell::on_message(WebKitUserContentManager*, JSCValue* value,
                                WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<LinuxShell*>(data);
  // Only our own documents may reach the host.
  if (!is_ui_uri(webkit_web_view_get_uri(self->view_))) {
    webkit_script_message_reply_return_error_message(reply, "refused");
    return TRUE;
  }
  // A value with no JSON form, such as undefined, can give a null pointer, which is read as the
  // text "null".
  g_autofree char* text = jsc_value_to_json(value, 0);
  auto read = ipc::read_message(text != nullptr ? std::string_view(text) : std::string_view("null"));
  if (!read) {
    webkit_script_message_reply_return_error_message(reply, read.error().c_str());
    return TRUE;
  }
  json& message = *read;
  if (auto win = message.find("win"); win != message.end() && win->is_string()) {
    self->window_action(win->get<std::string>());
    // The page is waiting for an answer even though an action has no result; null lets its promise
    // settle.
    JSCValue* null = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, null);
    g_object_unref(null);
    return TRUE;
  }
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) {
    webkit_script_message_reply_return_error_message(reply, "bad message");
    return TRUE;
  }
  // Missing args become an empty object. value would throw on anything but an object, which
  // message is known to be here since "cmd" was found in it.
  json args = message.value("args", json::object());
  // The command may finish long after this handler has returned, when WebKit has let go of both
  // objects, so each gets a reference of its own. The callback gives them back, so it must be
  // called exactly once: without a call the page waits and both leak, and a second call would use
  // freed objects.
  webkit_script_message_reply_ref(reply);
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  self->options_.run_command(cmd->get<std::string>(), args, [reply, context](CommandReply result) {
    if (result) {
      std::string out = to_js(*result);
      JSCValue* js = jsc_value_new_from_json(context, out.c_str());
      webkit_script_message_reply_return_value(reply, js);
      g_object_unref(js);
    } else {
      webkit_script_message_reply_return_error_message(reply, result.error().c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
  return TRUE;
}

// TRUE means the decision was taken here; FALSE leaves it to WebKit, as for responses.
gboolean LinuxShell::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(navigation);
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // An application, not a browser: no history to walk (the mouse's side buttons)
      // and no reload that would throw the UI's state away.
      const WebKitNavigationType kind = webkit_navigation_action_get_navigation_type(action);
      const bool browsing = kind == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD || kind == WEBKIT_NAVIGATION_TYPE_RELOAD;
      // A reload of the UI has the right address but is stopped by browsing; it is no blob either,
      // so it ends in the ignore branch. A link to an outside site ends there too, because of its
      // address.
      if (is_ui_uri(uri) && !browsing) {
        webkit_policy_decision_use(decision);
      } else if (is_ui_blob(uri)) {
        // The UI's own exports are saved, never shown in place of the UI.
        webkit_policy_decision_download(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    // Links and scripts that ask for another window get none.
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

// body is the inside of an async function, so it needs a return to give a result: "return 1 + 1"
// reaches done as the number 2, and a body returning nothing as null. Without a view done is
// called before this returns, otherwise later from the main loop.
void LinuxShell::run_script(const std::string& body, std::function<void(ScriptResult)> done) {
  if (view_ == nullptr) {
    done(std::unexpected("no window"));
    return;
  }
  // The result travels back as JSON text, so any value of the page reads the same here.
  std::string wrapped = "return JSON.stringify(await (async () => {" + body + "})() ?? null);";
  webkit_web_view_call_async_javascript_function(
      view_, wrapped.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back the copy of done made for this call, so it is freed on each way out.
        std::unique_ptr<std::function<void(ScriptResult)>> callback(
            static_cast<std::function<void(ScriptResult)>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error);
        if (value == nullptr) {
          std::string text = error ? error->message : "script failed";
          g_clear_error(&error);
          (*callback)(std::unexpected(text));
          return;
        }
        // A result such as a function has no JSON text, and what arrives then does not parse. With
        // exceptions off done receives a discarded value, and nothing is thrown through WebKit's C
        // code.
        g_autofree char* text = jsc_value_to_string(value);
        g_object_unref(value);
        (*callback)(json::parse(text ? text : "null", nullptr, false));
      },
      new std::function<void(ScriptResult)>(std::move(done)));
}

int LinuxShell::run(int argc, char** argv) {
  // The desktop matches the window to the application by this name.
  g_set_prgname(options_.app_id.c_str());
  // Unlike gtk_init, this returns false when there is no display, which leaves room for a message
  // and an exit code.
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "%s\n", kFatal);
    return 1;
  }
  // No GtkApplication: the resident guards the single instance, and registering one on
  // the session bus would only delay the first paint.
  g_idle_add_full(G_PRIORITY_HIGH, on_loop_started, this, nullptr);
  g_main_loop_run(loop_);
  return exit_code_;
}

}  // namespace

int run_shell(int argc, char** argv, ShellOptions options) {
  // Never destroyed: events may still come until the process ends, also after this returns.
  auto* shell = new LinuxShell(std::move(options));
  return shell->run(argc, argv);
}

}  // namespace qs::platform
