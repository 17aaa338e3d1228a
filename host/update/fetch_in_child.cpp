#include "update/fetch_in_child.h"

#include <gio/gio.h>

#include "core/gref.h"
#include "update/fetch_protocol.h"

namespace qs::update {

std::expected<std::string, HttpsFailure> fetch_in_child(const std::filesystem::path& program, const std::string& url,
                                                        const HttpsLimits& limits,
                                                        const std::vector<std::string>& headers) {
  std::vector<std::string> args = fetch_arguments(url, limits, headers);
  args.insert(args.begin(), program.string());
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  GRef<GSubprocess> child(g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error));
  GBytes* out = nullptr;
  if (!child || !g_subprocess_communicate(child.get(), nullptr, nullptr, &out, nullptr, &error)) {
    std::string text = error != nullptr ? error->message : "cannot start the download";
    g_clear_error(&error);
    return std::unexpected(HttpsFailure{"cannot start the download: " + text});
  }
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(out, &size));
  std::string text(data != nullptr ? data : "", size);
  g_bytes_unref(out);
  if (g_subprocess_get_if_exited(child.get()) && g_subprocess_get_exit_status(child.get()) == 0) return text;
  return std::unexpected(read_fetch_failure(text));
}

}  // namespace qs::update
