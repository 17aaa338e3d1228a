/*
 * Turns the user behind a process or token into SID text by opening the token, reading its
 * TokenUser record and converting the SID. Every failed step gives an empty string.
 */
#include "platform/windows/user_sid.h"

#include <sddl.h>

#include <vector>

namespace qs::platform {
namespace {

// Closes only handles opened here; a token passed in by the caller stays the caller's to close.
struct Closing {
  HANDLE handle = nullptr;
  ~Closing() {
    if (handle != nullptr) CloseHandle(handle);
  }
};

}  // namespace

std::wstring user_sid_text(HANDLE token) {
  Closing own;
  if (token == nullptr) {
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own.handle)) return {};
    token = own.handle;
  }
  DWORD size = 0;
  // This first call is expected to fail and only reports the size needed.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  wchar_t* text = nullptr;
  // The SID pointer points into buffer, which must therefore outlive the conversion.
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

std::wstring process_user_sid(DWORD process_id) {
  Closing process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id)};
  Closing token;
  if (process.handle == nullptr || !OpenProcessToken(process.handle, TOKEN_QUERY, &token.handle)) return {};
  return user_sid_text(token.handle);
}

}  // namespace qs::platform
