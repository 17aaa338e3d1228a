#include "update/fetch_in_child.h"

#include "platform/child_process.h"
#include "update/fetch_protocol.h"

namespace qs::update {
namespace {

// Room for a failure's text besides the longest body allowed.
constexpr std::size_t kReplyMargin = 64 * 1024;

}  // namespace

std::expected<std::string, platform::HttpsFailure> fetch_in_child(const std::filesystem::path& program, const std::string& url,
                                                        const platform::HttpsLimits& limits,
                                                        const std::vector<std::string>& headers) {
  auto child = platform::ChildProcess::start({program, fetch_arguments(url, limits, headers), platform::ChildStdio::output});
  if (!child) return std::unexpected(platform::HttpsFailure{"cannot start the download: " + child.error()});
  auto out = (*child)->output().read_all(limits.max_body + kReplyMargin);
  // A downloader sending more than it may is stopped and its answer not believed.
  if (!out) (*child)->kill();
  const auto code = (*child)->wait();
  if (out && code == 0) return *out;
  return std::unexpected(read_fetch_failure(out.value_or("")));
}

}  // namespace qs::update
