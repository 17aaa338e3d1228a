/*
 * Loads the WebView2 loader DLL from the program's own folder and looks up the two entry points
 * the shell needs. A WebView2Loader is handed out only when both were found, so its methods call
 * through the pointers without checking them.
 */
#include "platform/windows/webview2_loader.h"

#include "platform/own_executable.h"
#include "platform/windows/system_text.h"

namespace qs::platform {

std::expected<WebView2Loader, std::string> WebView2Loader::load() {
  auto exe = own_executable();
  if (!exe) return std::unexpected(exe.error());
  const std::wstring path = (exe->parent_path() / L"WebView2Loader.dll").wstring();
  // Only the copy beside the program, never one found along the search path.
  HMODULE dll = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (dll == nullptr) return std::unexpected("WebView2Loader.dll: " + last_error_text());
  // The module is not freed after success: the function pointers, and copies of this object, stay
  // valid only while it is loaded.
  WebView2Loader loader;
  loader.create_ = reinterpret_cast<CreateEnvironment>(
      reinterpret_cast<void*>(GetProcAddress(dll, "CreateCoreWebView2EnvironmentWithOptions")));
  loader.version_ = reinterpret_cast<AvailableVersion>(
      reinterpret_cast<void*>(GetProcAddress(dll, "GetAvailableCoreWebView2BrowserVersionString")));
  if (loader.create_ == nullptr || loader.version_ == nullptr) {
    return std::unexpected("WebView2Loader.dll: " + last_error_text());
  }
  return loader;
}

bool WebView2Loader::runtime_installed() const {
  LPWSTR version = nullptr;
  // A null folder asks about the installed runtime rather than one shipped in a fixed folder.
  const HRESULT result = version_(nullptr, &version);
  const bool found = SUCCEEDED(result) && version != nullptr;
  CoTaskMemFree(version);
  return found;
}

}  // namespace qs::platform
