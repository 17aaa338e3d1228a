#include "platform/https_get.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "build_version.h"
#include "platform/https_texts.h"
#include "platform/windows/system_text.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {
namespace {

using Handle = std::unique_ptr<void, decltype(&WinHttpCloseHandle)>;

Handle hold(HINTERNET handle) { return Handle(handle, WinHttpCloseHandle); }

// WinHTTP's own messages live in its module, not the system's table.
std::string winhttp_text(DWORD code) {
  if (code < WINHTTP_ERROR_BASE || code > WINHTTP_ERROR_LAST) return system_text(code);
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.pop_back();
  }
  return message.empty() ? "WinHTTP error " + std::to_string(code) : narrow(message);
}

// One request's time. Each wait is bounded by the time-out and by what is left of the
// deadline; and since WinHTTP may not bound every wait (Wine's TLS handshake), a watch
// closes the request at the deadline when a call is still under way, which ends it.
class Clock {
 public:
  Clock(const HttpsLimits& limits, Handle& request)
      : limits_(limits), request_(request), end_(std::chrono::steady_clock::now() + limits.deadline),
        watch_([this] { watch(); }) {}
  ~Clock() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    watch_.join();
  }

  bool passed() const { return std::chrono::steady_clock::now() >= end_; }
  int next_wait() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(std::min(left, limits_.timeout).count(), 1, INT_MAX));
  }
  // Runs one blocking call on the request; false when the deadline had passed or closed
  // the request during it.
  template <typename Call>
  bool run(Call call, BOOL& result) {
    {
      std::lock_guard lock(mutex_);
      if (closed_ || passed()) return false;
      in_call_ = true;
    }
    result = call();
    std::lock_guard lock(mutex_);
    in_call_ = false;
    return !closed_;
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (changed_.wait_until(lock, end_, [this] { return done_; })) return;
      if (in_call_) {
        // The handle goes with the call it ends; the holder must not close it again.
        WinHttpCloseHandle(request_.release());
        closed_ = true;
        return;
      }
      // Between calls: the next one sees the deadline itself.
      if (changed_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) return;
    }
  }

  const HttpsLimits& limits_;
  Handle& request_;
  std::chrono::steady_clock::time_point end_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool in_call_ = false;
  bool closed_ = false;
  bool done_ = false;
  std::thread watch_;
};

// Below kMinBytesPerSecond on average over a whole time-out window is too slow, as
// libcurl's least speed has it.
class Pace {
 public:
  explicit Pace(std::chrono::milliseconds window) : window_(window) {}
  long window_seconds() const { return static_cast<long>(std::max<long long>(1, (window_.count() + 999) / 1000)); }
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
  // Told as libcurl tells it, whether or not WinHTTP knows the scheme.
  if (const auto end = url.find("://"); end != std::string::npos && !url.starts_with("https://")) {
    return std::unexpected(HttpsFailure{"Protocol \"" + url.substr(0, end) + "\" not supported"});
  }
  std::wstring wide_url = widen(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
  if (!WinHttpCrackUrl(wide_url.c_str(), 0, 0, &parts) || parts.nScheme != INTERNET_SCHEME_HTTPS) {
    return std::unexpected(HttpsFailure{"bad address: " + url});
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  const std::wstring agent = widen(std::string("Quillspark/") + build::kVersion);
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

  Clock clock(limits, request);
  Pace pace(limits.timeout);
  long status = 0;
  // A failed call: the deadline's text once it has passed, a silent server's once the
  // request went out, else the system's.
  auto failed = [&](DWORD code, bool sent) {
    HttpsFailure failure{winhttp_text(code)};
    failure.while_reading = status >= 200 && status < 300;
    if (clock.passed()) {
      failure.text = deadline_text(limits.deadline);
    } else if (code == ERROR_WINHTTP_TIMEOUT && sent) {
      failure.text = too_slow_text(pace.window_seconds());
    }
    return std::unexpected(std::move(failure));
  };
  BOOL done = FALSE;

  const int wait = clock.next_wait();
  WinHttpSetTimeouts(request.get(), wait, wait, wait, wait);
  if (!clock.run([&] { return WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                                 WINHTTP_NO_REQUEST_DATA, 0, 0, 0); }, done)) {
    return failed(ERROR_WINHTTP_TIMEOUT, false);
  }
  if (!done) return failed(GetLastError(), false);
  if (!clock.run([&] { return WinHttpReceiveResponse(request.get(), nullptr); }, done)) {
    return failed(ERROR_WINHTTP_TIMEOUT, true);
  }
  if (!done) return failed(GetLastError(), true);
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
    DWORD receive = static_cast<DWORD>(clock.next_wait());
    WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
    DWORD read = 0;
    if (!clock.run([&] { return WinHttpReadData(request.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read); },
                   done)) {
      return failed(ERROR_WINHTTP_TIMEOUT, true);
    }
    if (!done) return failed(GetLastError(), true);
    if (read == 0) return body;
    if (read > limits.max_body - body.size()) {
      HttpsFailure failure{too_large_text(limits.max_body), 0, true, true};
      return std::unexpected(std::move(failure));
    }
    body.append(chunk.data(), read);
    if (pace.too_slow(read)) return failed(ERROR_WINHTTP_TIMEOUT, true);
  }
}

}  // namespace qs::platform
