#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qs::platform {

// The temporaries of write_file_atomically: "<stem>.XXXXXX.tmp" beside the file, the
// six X's made unique by the writer.
inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::string_view kUniquePart = ".XXXXXX";

// The name with its X's still to fill in, as mkstemps takes it, in UTF-8.
std::string temporary_template(const std::filesystem::path& path);

// `name` is one temporary_template gives for `stem`, once its X's are filled in with
// letters and digits.
bool is_temporary_name(std::string_view name, std::string_view stem);

}  // namespace qs::platform
