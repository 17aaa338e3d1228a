/*
 * Puts new content at a path, then sets its permissions. A failure of the second step is reported
 * with the new bytes already in place.
 */
#include "update/replace_file.h"

#include <system_error>

#include "platform/file_io.h"

namespace qs::update {

std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view bytes,
                                              unsigned mode) {
  if (auto written = platform::write_file_atomically(path, bytes); !written) return written;
  // Made private first (0600), so widening it afterwards shows nothing early.
  std::error_code error;
  // `replace` sets exactly the bits of `mode`, and `nofollow` keeps the change off the target of a
  // link.
  std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode),
                               std::filesystem::perm_options::replace | std::filesystem::perm_options::nofollow,
                               error);
  if (error) return std::unexpected(error.message());
  return {};
}

}  // namespace qs::update
