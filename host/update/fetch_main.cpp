#include <cstdio>

#include "update/fetch_protocol.h"
#include "platform/https_get.h"

// The downloader: one HTTPS request for the resident, which keeps the HTTPS stack out of
// its own memory.
int main(int argc, char** argv) {
  auto request = qs::update::read_fetch_arguments(argc, argv);
  if (!request) {
    std::fprintf(stderr, "quillspark-fetch: %s\n", request.error().c_str());
    return 2;
  }
  auto body = qs::platform::https_get(request->url, request->limits, request->headers);
  const std::string out = body ? *body : qs::update::fetch_failure_text(body.error());
  const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
  if (!written) return 2;
  return body ? 0 : 1;
}
