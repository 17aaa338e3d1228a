#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/window_texts.h"

namespace qs::platform::linux_shell {

// The texts of the window in the current language, asked each time they are drawn.
using TextsSource = std::function<const WindowTexts&()>;

// What became of the page's context-menu requests, for the tests.
struct ContextMenuLog {
  int requested = 0;
  int shown = 0;
  std::vector<std::string> last_shown;  // labels of the last menu shown
};

// Keeps the page a desktop window's content rather than a browser's: the engine's own
// menu never shows (text fields get an edit menu in the UI's language), and printing
// and history gestures do nothing. Lives as long as the view.
class PageGuards {
 public:
  PageGuards(WebKitWebView* view, TextsSource texts);
  PageGuards(const PageGuards&) = delete;
  PageGuards& operator=(const PageGuards&) = delete;

  const ContextMenuLog& menus() const { return menus_; }

 private:
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult* hit, gpointer data);
  // Leaves only what the window offers; true when anything is left to show.
  bool rebuild_menu(WebKitContextMenu* menu, bool editable);

  TextsSource texts_;
  ContextMenuLog menus_;
};

}  // namespace qs::platform::linux_shell
