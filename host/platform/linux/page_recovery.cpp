/*
 * Loads the page again when its web process ends, or shows a message with a Reload button.
 * WebKit's signal reaches on_terminated(), where the crash guard chooses between load_page() and
 * show_message(). The message is built once, then hidden and shown again as needed; its button
 * leads back to load_page(). The signals hold a plain pointer to the PageRecovery, so it must not
 * move or go away while they can still fire.
 */
#include "platform/linux/page_recovery.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/linux/ui_scheme.h"

namespace qs::platform::linux_shell {
namespace {

const char* reason_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "ran out of memory";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was ended";
    case WEBKIT_WEB_PROCESS_CRASHED:
    // Reasons not listed here also read as a crash, so the log line has a text for any value.
    default:
      return "crashed";
  }
}

// The window's colours, so the message reads as part of the application.
constexpr const char* kMessageStyle = R"(
#page-stopped { background-color: #090c15; color: #edf2fa; font-family: Inter, "Noto Sans", "DejaVu Sans", sans-serif; }
#page-stopped .title { font-size: 16px; font-weight: 600; }
#page-stopped .line { color: #aab4cc; }
#page-stopped button { padding: 4px 18px; border-radius: 10px; border: none; box-shadow: none;
  background-image: none; background-color: #c084fc; color: #1a0b2e; font-weight: 600; text-shadow: none; }
#page-stopped button:hover { background-color: #cd9cfd; }
)";

GtkWidget* styled_label(const char* style_class) {
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_style_context_add_class(gtk_widget_get_style_context(label), style_class);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  // Without a width limit a long line would ask for its full length before wrapping.
  gtk_label_set_max_width_chars(GTK_LABEL(label), 56);
  return label;
}

}  // namespace

PageRecovery::PageRecovery(GtkOverlay* overlay, WebKitWebView* view, TextsSource texts)
    : overlay_(overlay), view_(view), texts_(std::move(texts)) {
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_terminated), this);
}

void PageRecovery::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<PageRecovery*>(data);
  const auto next = self->guard_.page_ended(PageCrashGuard::Clock::now());
  if (next == PageCrashGuard::Next::reload) {
    std::fprintf(stderr, "Quillspark: the window's page %s; loading it again\n", reason_text(reason));
    // Counts automatic reloads only; a click on the Reload button calls load_page() directly and
    // leaves the count alone.
    ++self->reloads_;
    self->load_page();
  } else {
    std::fprintf(stderr, "Quillspark: the window's page %s again within moments; waiting for Reload\n",
                 reason_text(reason));
    self->show_message();
  }
}

void PageRecovery::load_page() {
  // The message does not exist until the guard has first refused a reload, so an earlier load has
  // nothing to hide.
  if (message_ != nullptr) gtk_widget_hide(message_);
  webkit_web_view_load_uri(view_, kUiIndex);
  // Takes the focus back from the Reload button, so that keys reach the page again.
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void PageRecovery::build_message() {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kMessageStyle, -1, nullptr);
  // Added for the whole screen because a provider on one widget's style context does not reach its
  // children. The #page-stopped selectors limit the rules to this message.
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(GTK_WIDGET(view_)), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen keeps its own reference to the provider.
  g_object_unref(css);
  // An event box: it paints the background over the dead page and lets the borderless
  // window be moved from anywhere on it.
  message_ = gtk_event_box_new();
  gtk_widget_set_name(message_, "page-stopped");
  g_signal_connect(message_, "button-press-event",
                   G_CALLBACK(+[](GtkWidget* box, GdkEventButton* event, gpointer) -> gboolean {
                     // FALSE passes the other mouse buttons on to further handlers.
                     if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
                     // The window manager carries on the move from here, and needs the pointer's
                     // place on the screen, not in the widget, with the time of the click.
                     gtk_window_begin_move_drag(GTK_WINDOW(gtk_widget_get_toplevel(box)), event->button,
                                                static_cast<int>(event->x_root), static_cast<int>(event->y_root),
                                                event->time);
                     return TRUE;
                   }),
                   nullptr);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
  gtk_widget_set_halign(column, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(column, GTK_ALIGN_CENTER);
  title_ = styled_label("title");
  line_ = styled_label("line");
  // Has no label yet: show_message() sets the three texts each time, before the message is seen.
  reload_ = gtk_button_new();
  gtk_widget_set_halign(reload_, GTK_ALIGN_CENTER);
  gtk_widget_set_margin_top(reload_, 8);
  g_signal_connect(reload_, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
                     static_cast<PageRecovery*>(data)->load_page();
                   }),
                   this);
  for (GtkWidget* part : {title_, line_, reload_}) gtk_container_add(GTK_CONTAINER(column), part);
  gtk_container_add(GTK_CONTAINER(message_), column);
  // The overlay owns the message and everything in it from here on. The members only point to the
  // widgets, and PageRecovery does not free them.
  gtk_overlay_add_overlay(overlay_, message_);
}

void PageRecovery::show_message() {
  if (message_ == nullptr) build_message();
  // The texts follow the UI's language at the moment the message shows.
  const WindowTexts& texts = texts_();
  // GTK needs text that ends in a NUL and copies it, so a temporary string is enough.
  gtk_label_set_text(GTK_LABEL(title_), std::string(texts.stopped_title).c_str());
  gtk_label_set_text(GTK_LABEL(line_), std::string(texts.stopped_line).c_str());
  gtk_button_set_label(GTK_BUTTON(reload_), std::string(texts.reload).c_str());
  // GTK 3 widgets start hidden, so the children have to be shown along with the box.
  gtk_widget_show_all(message_);
  // Lets the user reload with the keyboard alone. It comes after the show, since a hidden button
  // cannot take the focus.
  gtk_widget_grab_focus(reload_);
}

}  // namespace qs::platform::linux_shell
