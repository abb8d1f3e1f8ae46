// Whole-file reads and atomic replacement of a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/error.hpp"

namespace platform {

// The text of a failed UTF-8 check of a whole file.
inline constexpr std::string_view not_utf8_text = "stream did not contain valid UTF-8";

Result<std::string> read_bytes(const std::filesystem::path& path);
// The file as text: "{path}: stream did not contain valid UTF-8" when it is not UTF-8.
Result<std::string> read_text(const std::filesystem::path& path);

// Writes to a temporary sibling, flushes it, renames it over `path` and
// flushes the folder, so the target is either old or new, never half-written.
// `temp` names the sibling; empty picks "{name}.{pid}.{n}.tmp".
Result<void> write_atomically(const std::filesystem::path& path, std::string_view bytes,
                              const std::filesystem::path& temp = {});

}  // namespace platform
