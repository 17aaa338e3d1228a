/*
 * Holds the Windows side of installing an update: where its folder goes, how the script is
 * encoded, and how it is started with elevated rights. A new folder is made under a given root,
 * the UTF-8 script is converted to the bytes cmd.exe expects, and the script is launched through
 * the shell. Failures come back as an empty path, an error text or false rather than as exceptions
 * of their own.
 */
#include "platform/update_install.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <random>
#include <string_view>

#include "platform/windows/system_text.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {

Installer native_installer() { return Installer::msi; }

std::filesystem::path update_folder_root() {
  std::array<wchar_t, MAX_PATH + 1> path{};
  // When the buffer is too small GetTempPathW returns the size it needs, so a length at or beyond
  // the buffer counts as failure just like zero.
  const DWORD length = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
  return length > 0 && length < path.size() ? std::filesystem::path(path.data()) : std::filesystem::path();
}

std::expected<std::filesystem::path, std::string> make_private_folder(const std::filesystem::path& root) {
  static constexpr std::wstring_view kLetters = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;  // rand_s: the system's cryptographic generator
  // CreateDirectoryW fails on a name that exists, so a returned folder was made by this very call.
  // Only a name already taken is tried again; another error, such as a missing root, would repeat
  // and is returned at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name(kUpdateFolderPrefix.begin(), kUpdateFolderPrefix.end());
    for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
    const auto folder = root / name;
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::unexpected(last_error_text());
  }
  return std::unexpected(system_text(ERROR_ALREADY_EXISTS));
}

std::expected<std::string, std::string> update_script_bytes(std::string_view utf8_script) {
  const std::wstring wide = widen(utf8_script);
  if (wide.empty()) return std::string();
  const UINT page = GetOEMCP();
  // Set when a character has no exact match in the code page. WC_NO_BEST_FIT_CHARS matters here:
  // without it a lookalike letter could be put in silently and the path would name another folder.
  BOOL lossy = FALSE;
  // Code pages such as UTF-7 take no "lossy" flag; the console code pages all do.
  const int size = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, &lossy);
  if (size <= 0) return std::unexpected(last_error_text());
  if (lossy) {
    return std::unexpected("the update folder's path has a character the console code page " +
                           std::to_string(page) + " cannot write");
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // Same input and flags as the measuring call, so the size fits exactly and the loss check
  // already made still holds.
  WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

long own_process_id() { return static_cast<long>(GetCurrentProcessId()); }

bool start_update_script(const std::filesystem::path& script) {
  // With /s cmd.exe drops only the outer pair of quotes, so the path stays quoted
  // whatever it holds (spaces, "&", "^").
  const std::wstring parameters = L"/s /c \"\"" + script.wstring() + L"\"\"";
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // NOASYNC makes the call finish the launch before it returns, so the caller may exit right
  // after; NO_UI keeps the shell from showing its own error box.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = L"cmd.exe";
  info.lpParameters = parameters.c_str();
  info.nShow = SW_HIDE;
  // False when the user declined the prompt (ERROR_CANCELLED) or nothing could start.
  return ShellExecuteExW(&info) != FALSE;
}

}  // namespace qs::platform
