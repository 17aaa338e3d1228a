#include "platform/update_install.h"

#include <windows.h>
#include <shellapi.h>

#include <array>

namespace qs::platform {

Installer native_installer() { return Installer::msi; }

std::filesystem::path update_folder_root() {
  std::array<wchar_t, MAX_PATH + 1> path{};
  const DWORD length = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
  return length > 0 && length < path.size() ? std::filesystem::path(path.data()) : std::filesystem::path();
}

long own_process_id() { return static_cast<long>(GetCurrentProcessId()); }

bool start_update_script(const std::filesystem::path& script) {
  // With /s cmd.exe drops only the outer pair of quotes, so the path stays quoted
  // whatever it holds (spaces, "&", "^").
  const std::wstring parameters = L"/s /c \"\"" + script.wstring() + L"\"\"";
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = L"cmd.exe";
  info.lpParameters = parameters.c_str();
  info.nShow = SW_HIDE;
  // False when the user declined the prompt (ERROR_CANCELLED) or nothing could start.
  return ShellExecuteExW(&info) != FALSE;
}

}  // namespace qs::platform
