// A record file the launcher could not read is kept under a name of its own
// before anything writes over it, and the player is told where, once a run:
// "{name}.broken", then "{name}.broken-2" and on, so a second breakage never
// replaces the first one's copy.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.hpp"

namespace platform {

inline constexpr std::string_view kept_copy_suffix = ".broken";

// The copy of `file` as it is now: one already kept (the same file, or the
// same `bytes`) or a new one, a second name for the file where the file
// system allows it, else a copy of `bytes`. Fails when neither can be made.
base::Result<std::filesystem::path> keep_copy(const std::filesystem::path& file,
                                              const std::optional<std::string_view>& bytes);

// `keep_copy`, and the first time this run a line on standard error:
// "Torvane: {file} could not be read, so {consequence}; it is kept as {copy}."
// The copy's failure, should it fail, is returned and also said there.
// Whether an unreadable `file` is one to keep: a file (or a link to one) of
// the player's. Nothing there, or a folder in its place, is not: the save
// that follows fails on it instead.
bool holds_a_file_to_keep(const std::filesystem::path& file);

base::Result<std::filesystem::path> keep_unreadable(const std::filesystem::path& file,
                                                    const std::optional<std::string_view>& bytes,
                                                    std::string_view consequence);

}  // namespace platform
