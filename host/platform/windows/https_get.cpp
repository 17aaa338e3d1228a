/*
 * Fetches one HTTPS address with WinHTTP's blocking calls and returns the whole body, or a failure
 * with a readable text. The address is split and checked first, then session, connection and
 * request are opened, each from the one before. Clock limits the waits and Pace judges the
 * transfer rate while the body is read in chunks. A time-out found by either of them is passed
 * through the same `failed` helper as WinHTTP's own errors, which picks the wording. The caller's
 * thread is held until the end.
 */
#include "platform/https_get.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

#include "build_version.h"
#include "platform/https_texts.h"
#include "platform/windows/system_text.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {
namespace {

using Handle = std::unique_ptr<void, decltype(&WinHttpCloseHandle)>;

// The handle closes on every way out; a null one is left alone, so callers can test the result.
Handle hold(HINTERNET handle) { return Handle(handle, WinHttpCloseHandle); }

// WinHTTP's own messages live in its module, not the system's table.
std::string winhttp_text(DWORD code) {
  if (code < WINHTTP_ERROR_BASE || code > WINHTTP_ERROR_LAST) return system_text(code);
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  // When no message was found, this is empty and the bare code is reported below.
  std::wstring message(text != nullptr ? text : L"", length);
  LocalFree(text);
  // System messages end in a line break, which would spoil a text shown inline.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.pop_back();
  }
  return message.empty() ? "WinHTTP error " + std::to_string(code) : narrow(message);
}

// One request's time: each wait is bounded by the time-out and by what is left of the
// deadline, so a request never outlives it.
class Clock {
 public:
  // Keeps a reference: `limits` must outlive the clock. The deadline starts running here.
  explicit Clock(const HttpsLimits& limits)
      : limits_(limits), end_(std::chrono::steady_clock::now() + limits.deadline) {}
  bool passed() const { return std::chrono::steady_clock::now() >= end_; }
  int next_wait() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    // With a time-out of 30 s and 5 s left, the wait is 5000 ms. Once nothing is left it is 1, not
    // 0, because WinHTTP takes 0 as no time-out at all.
    return static_cast<int>(std::clamp<long long>(std::min(left, limits_.timeout).count(), 1, INT_MAX));
  }

 private:
  const HttpsLimits& limits_;
  std::chrono::steady_clock::time_point end_;
};

// Below kMinBytesPerSecond on average over a whole time-out window is too slow, as
// libcurl's least speed has it.
class Pace {
 public:
  explicit Pace(std::chrono::milliseconds window) : window_(window) {}
  // Rounds up to whole seconds, at least one: 1500 ms gives 2, 200 ms gives 1.
  long window_seconds() const { return static_cast<long>(std::max<long long>(1, (window_.count() + 999) / 1000)); }
  // Call after every read with its byte count. The verdict falls only once a window has elapsed; a
  // window that was fast enough starts the next from zero, so an early burst can't make up for a
  // later stall.
  bool too_slow(std::size_t bytes) {
    window_bytes_ += bytes;
    const auto now = std::chrono::steady_clock::now();
    if (now - window_start_ < window_) return false;
    if (window_bytes_ < static_cast<std::size_t>(kMinBytesPerSecond * window_seconds())) return true;
    window_start_ = now;
    window_bytes_ = 0;
    return false;
  }

 private:
  std::chrono::milliseconds window_;
  std::chrono::steady_clock::time_point window_start_ = std::chrono::steady_clock::now();
  std::size_t window_bytes_ = 0;
};

}  // namespace

std::expected<std::string, HttpsFailure> https_get(const std::string& url, const HttpsLimits& limits,
                                                   const std::vector<std::string>& headers) {
  // Only the system's store decides whom to trust here.
  if (!limits.ca_file.empty()) return std::unexpected(HttpsFailure{"a CA file is not supported on Windows"});
  std::wstring wide_url = widen(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // Lengths of -1 ask for pointers into `wide_url` instead of copies. The parts are therefore not
  // terminated, must be read with their lengths, and need `wide_url` unchanged while in use.
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
  if (!WinHttpCrackUrl(wide_url.c_str(), 0, 0, &parts)) return std::unexpected(HttpsFailure{"bad address: " + url});
  if (parts.nScheme != INTERNET_SCHEME_HTTPS) {
    return std::unexpected(HttpsFailure{"Protocol \"" + narrow({parts.lpszScheme, parts.dwSchemeLength}) +
                                        "\" not supported"});
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  // The query was split off as extra info and has to go back into the request's path.
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  const std::wstring agent = widen(std::string("Quillspark/") + build::kVersion);
  // Locals are destroyed in reverse order, so the request closes before its connection, and that
  // before the session.
  Handle session = hold(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return std::unexpected(HttpsFailure{winhttp_text(GetLastError())});
  // Followed redirects stay on HTTPS, five at most.
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
  DWORD redirects = 5;
  WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
  WinHttpSetOption(session.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);
  Handle connection = hold(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return std::unexpected(HttpsFailure{winhttp_text(GetLastError())});
  Handle request = hold(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                           WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
  if (!request) return std::unexpected(HttpsFailure{winhttp_text(GetLastError())});
  for (const auto& header : headers) {
    const std::wstring line = widen(header);
    if (!WinHttpAddRequestHeaders(request.get(), line.c_str(), DWORD(-1), WINHTTP_ADDREQ_FLAG_ADD)) {
      return std::unexpected(HttpsFailure{winhttp_text(GetLastError())});
    }
  }

  const Clock clock(limits);
  Pace pace(limits.timeout);
  long status = 0;
  // A failed call: the deadline's text once it has passed, a silent server's once the
  // request went out, else the system's.
  auto failed = [&](DWORD code, bool sent) {
    HttpsFailure failure{winhttp_text(code)};
    // `status` stays 0 until the headers are read, so this marks only failures while a successful
    // answer's body is arriving.
    failure.while_reading = status >= 200 && status < 300;
    if (code == ERROR_WINHTTP_TIMEOUT && clock.passed()) {
      failure.text = deadline_text(limits.deadline);
    } else if (code == ERROR_WINHTTP_TIMEOUT && sent) {
      failure.text = too_slow_text(pace.window_seconds());
    }
    return std::unexpected(std::move(failure));
  };

  const int wait = clock.next_wait();
  // The four waits cover resolving the name, connecting, sending and receiving.
  WinHttpSetTimeouts(request.get(), wait, wait, wait, wait);
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
    return failed(GetLastError(), false);
  }
  if (!WinHttpReceiveResponse(request.get(), nullptr)) return failed(GetLastError(), true);
  DWORD code = 0;
  DWORD size = sizeof code;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX)) {
    return failed(GetLastError(), true);
  }
  status = static_cast<long>(code);
  if (status >= 400) return std::unexpected(HttpsFailure{error_status_text(status), status});
  // A redirect left unfollowed leads off HTTPS or past the fifth.
  if (status >= 300) return std::unexpected(HttpsFailure{"redirect not followed (" + std::to_string(status) + ")"});

  std::string body;
  std::array<char, 64 * 1024> chunk{};
  for (;;) {
    // Data that keeps trickling in never trips the receive time-out, so the deadline is checked
    // between reads as well.
    if (clock.passed()) return failed(ERROR_WINHTTP_TIMEOUT, true);
    // Set anew for each read, since the time left shrinks.
    DWORD receive = static_cast<DWORD>(clock.next_wait());
    WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read)) {
      return failed(GetLastError(), true);
    }
    if (read == 0) return body;
    // The body never exceeds the limit, so the subtraction can't wrap. With a limit of 100 bytes
    // and 90 held, a read of 11 fails and one of 10 is kept.
    if (read > limits.max_body - body.size()) {
      HttpsFailure failure{too_large_text(limits.max_body), 0, true, true};
      return std::unexpected(std::move(failure));
    }
    body.append(chunk.data(), read);
    // Reported as a time-out: `failed` words it as too slow, or as the deadline if that has passed
    // meanwhile.
    if (pace.too_slow(read)) return failed(ERROR_WINHTTP_TIMEOUT, true);
  }
}

}  // namespace qs::platform
