#include "platform/windows/notify_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <set>

#include "platform/windows/system_text.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {
namespace {

constexpr UINT kIconMessage = WM_APP + 10;
constexpr UINT kIconId = 1;
constexpr const wchar_t* kWindowClass = L"QuillsparkTrayIcon";

// The windows of the icons shown, for end_tray_icon. Event loop only.
std::set<HWND>& shown_icons() {
  static std::set<HWND> windows;
  return windows;
}

NOTIFYICONDATAW icon_of(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kIconId;
  return data;
}

// "&" would underline the next letter of a profile's name: doubled, it shows as itself.
std::wstring menu_text(const std::string& text) {
  std::wstring shown;
  for (wchar_t c : widen(text)) {
    if (c == L'&') shown += L'&';
    shown += c;
  }
  return shown;
}

HMENU build_menu(const TrayMenu& menu) {
  HMENU popup = CreatePopupMenu();
  for (std::size_t i = 0; i < menu.size(); ++i) {
    const MenuItem& item = menu[i];
    if (item.kind == ItemKind::separator) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (!item.enabled) flags |= MF_GRAYED;
    if (item.kind == ItemKind::check && item.checked) flags |= MF_CHECKED;
    // Command ids start at 1: TrackPopupMenu answers 0 when nothing was chosen.
    AppendMenuW(popup, flags, i + 1, menu_text(item.text).c_str());
  }
  return popup;
}

}  // namespace

std::expected<std::unique_ptr<NotifyIcon>, std::string> NotifyIcon::create(Options options) {
  std::unique_ptr<NotifyIcon> icon(new NotifyIcon(std::move(options)));
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = on_message;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  RegisterClassW(&window_class);
  // A top-level window that is never shown: message-only windows miss TaskbarCreated.
  icon->window_ = CreateWindowExW(0, kWindowClass, L"Quillspark", 0, 0, 0, 0, 0, nullptr, nullptr, instance,
                                  nullptr);
  // Without a display (Wine outside X) the call fails without saying why.
  if (icon->window_ == nullptr) {
    const DWORD error = GetLastError();
    return std::unexpected(error != 0 ? system_text(error) : std::string("no window for the tray icon"));
  }
  SetWindowLongPtrW(icon->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(icon.get()));
  icon->taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  icon->icon_ = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (icon->icon_ == nullptr) icon->icon_ = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  if (!icon->add_icon()) return std::unexpected(std::string("Shell_NotifyIcon failed"));
  shown_icons().insert(icon->window_);
  return icon;
}

NotifyIcon::~NotifyIcon() {
  if (window_ == nullptr) return;
  shown_icons().erase(window_);
  NOTIFYICONDATAW data = icon_of(window_);
  Shell_NotifyIconW(NIM_DELETE, &data);
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

NOTIFYICONDATAW NotifyIcon::icon_data() const {
  NOTIFYICONDATAW data = icon_of(window_);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kIconMessage;
  data.hIcon = icon_;
  // The hover text is cut to what the shell holds, keeping its terminating zero.
  const std::wstring tip = widen(options_.hover_text);
  const std::size_t length = std::min(tip.size(), std::size(data.szTip) - 1);
  std::copy_n(tip.begin(), length, data.szTip);
  return data;
}

bool NotifyIcon::add_icon() {
  NOTIFYICONDATAW data = icon_data();
  return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

void NotifyIcon::set_menu(const TrayMenu& menu) { options_.menu = menu; }

void NotifyIcon::set_hover_text(const std::string& text) {
  options_.hover_text = text;
  NOTIFYICONDATAW data = icon_data();
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void NotifyIcon::open_menu() {
  HMENU popup = build_menu(options_.menu);
  POINT at{};
  GetCursorPos(&at);
  // The menu closes when the user clicks elsewhere only while our window is in front.
  SetForegroundWindow(window_);
  const auto chosen = static_cast<std::size_t>(
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
  PostMessageW(window_, WM_NULL, 0, 0);
  DestroyMenu(popup);
  // The menu may change under the click's handler: the id is taken first.
  if (chosen == 0 || chosen > options_.menu.size() || !options_.item_clicked) return;
  const std::string id = options_.menu[chosen - 1].id;
  options_.item_clicked(id);
}

LRESULT CALLBACK NotifyIcon::on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<NotifyIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == kIconMessage) {
    switch (LOWORD(lparam)) {
      case WM_LBUTTONUP:
        if (self->options_.activate) self->options_.activate();
        return 0;
      case WM_RBUTTONUP:
      case WM_CONTEXTMENU:
        self->open_menu();
        return 0;
      default:
        return 0;
    }
  }
  if (self != nullptr && message == self->taskbar_created_) {
    self->add_icon();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

TrayIconResult show_tray_icon(TrayIconOptions options) {
  auto icon = NotifyIcon::create(std::move(options));
  if (!icon) return std::unexpected(icon.error());
  return std::move(*icon);
}

// An icon whose process ended stays drawn until the pointer passes over it.
void end_tray_icon() {
  for (HWND window : shown_icons()) {
    NOTIFYICONDATAW data = icon_of(window);
    Shell_NotifyIconW(NIM_DELETE, &data);
  }
}

}  // namespace qs::platform
