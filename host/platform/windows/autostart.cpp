/*
 * Turns the start at sign-in on and off through one value under the current user's Run key, and
 * reads it back. Enabling stores the quoted path of the executable with its argument, disabling
 * deletes the value. Nothing is cached, so each question goes to the registry.
 */
#include "platform/windows/autostart.h"

#include <windows.h>

#include "platform/own_executable.h"
#include "platform/windows/system_text.h"

namespace qs::platform {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValueName = L"Quillspark";

struct RunKey {
  HKEY key = nullptr;
  ~RunKey() {
    if (key != nullptr) RegCloseKey(key);
  }
};

std::expected<void, std::string> write_value(HKEY key) {
  auto executable = own_executable();
  if (!executable) return std::unexpected(executable.error());
  const std::wstring data = run_value_data(*executable);
  // The size is in bytes and takes in the closing null: 10 characters make (10 + 1) * 2 = 22.
  const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  const LSTATUS set =
      RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
  if (set != ERROR_SUCCESS) return std::unexpected(system_text(static_cast<unsigned long>(set)));
  return {};
}

std::expected<void, std::string> delete_value(HKEY key) {
  const LSTATUS deleted = RegDeleteValueW(key, kValueName);
  // A value already gone counts as success, so disabling twice gives no error.
  if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) {
    return std::unexpected(system_text(static_cast<unsigned long>(deleted)));
  }
  return {};
}

}  // namespace

// The quotes keep a path with spaces in one piece when the line is split.
std::wstring run_value_data(const std::filesystem::path& executable) {
  return L"\"" + executable.wstring() + L"\" --hidden";
}

std::expected<void, std::string> set_autostart(bool enabled) {
  RunKey run;
  const LSTATUS opened = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, &run.key, nullptr);
  if (opened != ERROR_SUCCESS) return std::unexpected(system_text(static_cast<unsigned long>(opened)));
  return enabled ? write_value(run.key) : delete_value(run.key);
}

std::optional<std::wstring> read_run_value() {
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The first call gave only the size; should the value grow before the second, that one fails and
  // nothing is returned.
  std::wstring data(bytes / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ, nullptr, data.data(), &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The size counts the closing null, which the string must not carry.
  data.resize(bytes / sizeof(wchar_t));
  while (!data.empty() && data.back() == L'\0') data.pop_back();
  return data;
}

bool get_autostart() {
  // Whatever its type and data: the value is there.
  return RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

}  // namespace qs::platform
