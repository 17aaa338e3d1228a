#include "storage/kept_file.h"

#include "core/utf8_path.h"
#include "platform/file_names.h"
#include "platform/local_time.h"

namespace qs::storage {

std::string kept_name(const std::filesystem::path& path, std::time_t at, int attempt, std::string_view why) {
  const std::tm local = platform::local_time(at);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = utf8_text(path.filename()) + "." + std::string(why) + "-" + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name;
}

std::expected<std::filesystem::path, std::string> keep_aside(const std::filesystem::path& path,
                                                             std::time_t at, std::string_view why) {
  bool can_link = true;
  std::string last;
  for (int attempt = 1; attempt <= kKeptNamesPerSecond; ++attempt) {
    const auto kept = path.parent_path() / path_from_utf8(kept_name(path, at, attempt, why));
    // A link never replaces its target; directories and some file systems refuse it. It
    // is made to the file itself, so that a save through a symbolic link spares it.
    if (can_link) {
      auto linked = platform::link_without_replacing(path, kept);
      if (linked) return kept;
      if (linked.error().missing) return std::unexpected(linked.error().text);
      last = linked.error().text;
      if (linked.error().exists) continue;
      can_link = false;
    }
    auto moved = platform::move_without_replacing(path, kept);
    if (moved) return kept;
    if (!moved.error().exists) return std::unexpected(moved.error().text);
    last = moved.error().text;
  }
  return std::unexpected(last);
}

}  // namespace qs::storage
