#include "platform/linux/side_buttons.h"

#include <string>

namespace qs::platform::linux_shell {
namespace {

constexpr guint kGtkBack = 8;
constexpr guint kGtkForward = 9;

gboolean on_button(GtkWidget* widget, GdkEventButton* event, gpointer) {
  if (event->button != kGtkBack && event->button != kGtkForward) return FALSE;
  // A double or triple press comes on top of its single presses, already given.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
  const std::string script = std::string("window.__quillsparkSideButton&&window.__quillsparkSideButton(") +
                             (event->type == GDK_BUTTON_PRESS ? "true," : "false,") +
                             (event->button == kGtkBack ? "3," : "4,") + std::to_string(event->x) + "," +
                             std::to_string(event->y) + "," + std::to_string(event->time) + ")";
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(widget), script.c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
  return TRUE;
}

}  // namespace

void forward_side_buttons(WebKitWebView* view) {
  // These run before the view's own handler (the signals run it last), which a handled
  // side button then never reaches.
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_button), nullptr);
  g_signal_connect(view, "button-release-event", G_CALLBACK(on_button), nullptr);
}

}  // namespace qs::platform::linux_shell
