// Standard folders (XDG base directories).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// $HOME, else the password database's home folder; none when neither gives an absolute path.
std::optional<std::filesystem::path> home_folder();
// $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> data_folder();
// $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::filesystem::path> config_folder();
// The same two with the home folder given, for a caller that looked it up once.
std::optional<std::filesystem::path> data_folder(const std::optional<std::filesystem::path>& home);
std::optional<std::filesystem::path> config_folder(const std::optional<std::filesystem::path>& home);
// A folder named in user-dirs.dirs, as `XDG_{name}_DIR="$HOME/..."` or an
// absolute path (name "DESKTOP", "DOWNLOAD", ...); none when the file does not name it.
std::optional<std::filesystem::path> user_dirs_folder(const std::filesystem::path& home, std::string_view name);
// $XDG_CACHE_HOME, else ~/.cache.
std::optional<std::filesystem::path> cache_folder();
// $TMPDIR, else /tmp.
std::filesystem::path temp_folder();

}  // namespace platform
