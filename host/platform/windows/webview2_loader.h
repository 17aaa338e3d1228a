#pragma once

#include <windows.h>

#include <expected>
#include <string>

#include "webview2_uuids.h"

namespace qs::platform {

// WebView2Loader.dll, loaded at run time from beside the program: without the WebView2
// Runtime the program still starts and says so in a plain message.
class WebView2Loader {
 public:
  using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, PCWSTR user_data_folder,
                                                     ICoreWebView2EnvironmentOptions* options,
                                                     ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done);

  // Fails with the system's text when the DLL or its entry points are missing.
  static std::expected<WebView2Loader, std::string> load();

  // Whether a WebView2 Runtime is installed (Evergreen, for this user or the machine).
  bool runtime_installed() const;
  CreateEnvironment create_environment() const { return create_; }

 private:
  using AvailableVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, LPWSTR* version);
  CreateEnvironment create_ = nullptr;
  AvailableVersion version_ = nullptr;
};

}  // namespace qs::platform
