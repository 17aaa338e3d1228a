/*
 * Fetches one HTTPS address into memory with curl, blocking the calling thread until it ends.
 * While curl_easy_perform() runs, it calls append() with body bytes and check_deadline() with
 * progress. Either can end the transfer, leaving a flag in Body or Deadline. Afterwards
 * https_get() reads curl's code together with those flags to tell a body that is too large, a
 * passed deadline, an HTTP error status and other failures apart.
 */
#include "platform/https_get.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "build_version.h"
#include "platform/https_texts.h"

namespace qs::platform {
namespace {

struct Body {
  std::string data;
  std::size_t max;
  bool cut = false;
};

std::size_t append(char* bytes, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<Body*>(user);
  const std::size_t length = size * count;
  // The data held is at most `max`, so the subtraction cannot wrap. With a max of 10 and 8 bytes
  // held, a chunk of 2 fits and a chunk of 3 ends the transfer.
  if (length > body.max - body.data.size()) {
    body.cut = true;
    return 0;  // ends the transfer
  }
  body.data.append(bytes, length);
  return length;
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

Easy new_easy() {
  static std::once_flag once;
  // curl's global set-up has to happen before the first handle, and once even when several threads
  // make their first request together.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  return Easy(curl_easy_init(), curl_easy_cleanup);
}

// Curl answers one code for all its time limits, so the deadline is kept here, where
// hitting it is told apart: curl asks at least once a second, and at every read.
struct Deadline {
  std::chrono::steady_clock::time_point end;
  bool passed = false;
};

int check_deadline(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& deadline = *static_cast<Deadline*>(user);
  deadline.passed = std::chrono::steady_clock::now() >= deadline.end;
  return deadline.passed ? 1 : 0;  // non-zero ends the transfer
}

}  // namespace

std::expected<std::string, HttpsFailure> https_get(const std::string& url, const HttpsLimits& limits,
                                                   const std::vector<std::string>& headers) {
  Easy easy = new_easy();
  if (!easy) return std::unexpected(HttpsFailure{"cannot start an HTTP request"});
  HeaderList header_list(nullptr, curl_slist_free_all);
  for (const auto& header : headers) {
    curl_slist* longer = curl_slist_append(header_list.get(), header.c_str());
    if (longer == nullptr) return std::unexpected(HttpsFailure{"out of memory"});
    // Appending to a list that has entries returns the same head. Without the release, reset()
    // would free the list it is about to hold.
    header_list.release();
    header_list.reset(longer);
  }

  CURL* c = easy.get();
  // Starts empty so that a failure for which curl writes no detail can be told below and gets
  // curl's general text for the code.
  char error[CURL_ERROR_SIZE] = "";
  Body body{.data = {}, .max = limits.max_body};
  const std::string agent = std::string("Quillspark/") + build::kVersion;
  // Curl measures a slow transfer in whole seconds.
  const long silent_seconds = static_cast<long>((limits.timeout.count() + 999) / 1000);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // A status of 400 or more becomes an error code, so an error page is not returned as the body.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  // Keeps curl from using signals for its timeouts, which would be unsafe with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, header_list.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, append);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.timeout.count()));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kMinBytesPerSecond);
  // Rounds up: a timeout of 1500 ms gives (1500 + 999) / 1000 = 2 seconds. Zero would switch the
  // slow-transfer check off, hence at least 1.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, silent_seconds < 1 ? 1L : silent_seconds);
  Deadline deadline{std::chrono::steady_clock::now() + limits.deadline};
  // curl calls the progress function only when this is switched off; without it the deadline would
  // not be checked.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, check_deadline);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &deadline);
  if (!limits.ca_file.empty()) {
    curl_easy_setopt(c, CURLOPT_CAINFO, limits.ca_file.c_str());
    // Clears curl's default certificate folder, so that `ca_file` is not merely added to it.
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  }

  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) return std::move(body.data);

  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  HttpsFailure failure{error[0] != '\0' ? error : curl_easy_strerror(code)};
  // The write error alone does not prove the limit was hit, so append()'s own flag is asked too.
  if (code == CURLE_WRITE_ERROR && body.cut) {
    failure.text = too_large_text(limits.max_body);
    failure.too_large = true;
    failure.while_reading = true;
  } else if (code == CURLE_ABORTED_BY_CALLBACK && deadline.passed) {
    failure.text = deadline_text(limits.deadline);
    // A 2xx status means a successful answer had begun before the deadline passed. Without any
    // answer `status` is still 0.
    failure.while_reading = status >= 200 && status < 300;
  } else if (code == CURLE_HTTP_RETURNED_ERROR) {
    failure.status = status;
  } else {
    failure.while_reading = status >= 200 && status < 300;
  }
  return std::unexpected(std::move(failure));
}

}  // namespace qs::platform
