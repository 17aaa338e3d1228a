#include <gtest/gtest.h>

#include "platform/windows/notify_icon.h"

namespace qs::platform {
namespace {

// The message the icon's window receives from the shell, as a click sends it.
constexpr UINT kIconMessage = WM_APP + 10;

TEST(WindowsNotifyIconTest, ALeftClickActivatesAndTheIconTakesNewTexts) {
  int activated = 0;
  auto icon = NotifyIcon::create({.hover_text = "Quillspark",
                                  .menu = {{.id = "show", .text = "Show"}, {.id = "quit", .text = "Quit"}},
                                  .activate = [&] { ++activated; },
                                  .item_clicked = {}});
  ASSERT_TRUE(icon) << icon.error();
  SendMessageW((*icon)->window(), kIconMessage, 0, WM_LBUTTONUP);
  EXPECT_EQ(activated, 1);
  // Longer than the shell holds: cut, never refused.
  (*icon)->set_hover_text("Quillspark\nProfile & co\n" + std::string(200, 'x'));
  (*icon)->set_menu({{.id = "p1", .kind = ItemKind::check, .text = "Jeux & co", .checked = true}});
  SendMessageW((*icon)->window(), kIconMessage, 0, WM_LBUTTONUP);
  EXPECT_EQ(activated, 2);
}

}  // namespace
}  // namespace qs::platform
