#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/linux/page_guards.h"
#include "platform/page_crash_guard.h"

namespace qs::platform::linux_shell {

// Brings the UI back when the page's web process ends, whatever ended it: the page is
// loaded again at once and starts as at start-up, reading everything from the host.
// When it ends again within moments, a plain message with a Reload button, drawn by
// the window over the dead page, waits for the user instead of looping.
class PageRecovery {
 public:
  // The message is added to `overlay`, whose main child is `view`.
  PageRecovery(GtkOverlay* overlay, WebKitWebView* view, TextsSource texts);
  PageRecovery(const PageRecovery&) = delete;
  PageRecovery& operator=(const PageRecovery&) = delete;

  int reloads() const { return reloads_; }
  bool waiting_for_user() const { return message_ != nullptr && gtk_widget_get_visible(message_); }

 private:
  static void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data);
  void load_page();
  void build_message();
  void show_message();

  GtkOverlay* overlay_;
  WebKitWebView* view_;
  TextsSource texts_;
  PageCrashGuard guard_;
  // The message, built when first needed.
  GtkWidget* message_ = nullptr;
  GtkWidget* title_ = nullptr;
  GtkWidget* line_ = nullptr;
  GtkWidget* reload_ = nullptr;
  int reloads_ = 0;
};

}  // namespace qs::platform::linux_shell
