/*
 * Replaces WebKit's context menu with a small edit menu, and blocks printing and history gestures.
 * Each menu request reaches on_context_menu(), which counts it and has rebuild_menu() empty the
 * menu WebKit prepared and fill it again. The signals carry a plain pointer to the PageGuards, so
 * it must stay at the same address for as long as the view can emit them.
 */
#include "platform/linux/page_guards.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

namespace qs::platform::linux_shell {
namespace {

bool action_enabled(WebKitContextMenuItem* item) {
  // An item without an action has no state to read and counts as enabled.
  GAction* action = webkit_context_menu_item_get_gaction(item);
  return action == nullptr || g_action_get_enabled(action);
}

WebKitContextMenuItem* stock_item(WebKitContextMenuAction action, std::string_view label, bool enabled) {
  const std::string text(label);
  WebKitContextMenuItem* item = webkit_context_menu_item_new_from_stock_action_with_label(action, text.c_str());
  // The enabled state can be set only on a simple action; an item with another kind keeps the
  // state it was made with.
  if (GAction* gaction = webkit_context_menu_item_get_gaction(item); G_IS_SIMPLE_ACTION(gaction)) {
    g_simple_action_set_enabled(G_SIMPLE_ACTION(gaction), enabled);
  }
  return item;
}

}  // namespace

PageGuards::PageGuards(WebKitWebView* view, TextsSource texts) : texts_(std::move(texts)) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), this);
  // window.print() would open the system's print dialog on the UI's page.
  g_signal_connect(view, "print", G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, gpointer) -> gboolean {
                     // TRUE tells WebKit that the request has been handled, so it opens no dialog.
                     return TRUE;
                   }),
                   nullptr);
  webkit_settings_set_enable_back_forward_navigation_gestures(webkit_web_view_get_settings(view), FALSE);
}

gboolean PageGuards::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                     WebKitHitTestResult* hit, gpointer data) {
  auto* self = static_cast<PageGuards*>(data);
  ++self->menus_.requested;
  // Cleared at each request, so a request that shows no menu leaves the list empty.
  self->menus_.last_shown.clear();
  // TRUE stops WebKit from showing the menu; FALSE below lets it show the rebuilt one.
  if (!self->rebuild_menu(menu, webkit_hit_test_result_context_is_editable(hit))) return TRUE;
  ++self->menus_.shown;
  return FALSE;
}

bool PageGuards::rebuild_menu(WebKitContextMenu* menu, bool editable) {
  // Developers who asked for the inspector keep its item.
  WebKitContextMenuItem* inspect = nullptr;
  std::map<WebKitContextMenuAction, bool> enabled;
  for (GList* it = webkit_context_menu_get_items(menu); it != nullptr; it = it->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(it->data);
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    // The extra reference keeps the item alive when the menu is emptied below. It is given back
    // once the item is in the menu again.
    if (action == WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT) inspect = WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(item));
    // WebKit knows whether there is a selection to cut or something to paste, so its items' states
    // are noted before they are removed.
    enabled[action] = action_enabled(item);
  }
  webkit_context_menu_remove_all(menu);
  if (editable) {
    const WindowTexts& texts = texts_();
    const std::array<std::pair<WebKitContextMenuAction, std::string_view>, 3> clipboard{{
        {WEBKIT_CONTEXT_MENU_ACTION_CUT, texts.cut},
        {WEBKIT_CONTEXT_MENU_ACTION_COPY, texts.copy},
        {WEBKIT_CONTEXT_MENU_ACTION_PASTE, texts.paste},
    }};
    for (const auto& [action, label] : clipboard) {
      auto found = enabled.find(action);
      // An action WebKit did not offer is enabled. One it offered keeps its state: Cut stays grey
      // if it was grey in WebKit's menu.
      webkit_context_menu_append(menu, stock_item(action, label, found == enabled.end() || found->second));
      menus_.last_shown.emplace_back(label);
    }
    webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    webkit_context_menu_append(menu, stock_item(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, texts.select_all, true));
    menus_.last_shown.emplace_back(texts.select_all);
  }
  if (inspect != nullptr) {
    // Outside a text field the inspector's item is the only one, and needs no line above it.
    if (editable) webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    webkit_context_menu_append(menu, inspect);
    g_object_unref(inspect);
  }
  // Outside a text field and without the inspector nothing was added, so no menu appears.
  return webkit_context_menu_get_n_items(menu) > 0;
}

}  // namespace qs::platform::linux_shell
