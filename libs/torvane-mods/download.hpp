// Checks of a file downloaded from the registry before anything is installed:
// size, SHA-256, revocation, signature, and its contents by kind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "torvane-mods/index.hpp"

namespace torvane_mods {

struct DownloadChecked {
    bool unsigned_ = false;  // checked by size and digest only
};

base::Result<DownloadChecked> check_download(const Index& index, const Project& project, const Version& version,
                                                 const std::filesystem::path& path);
// 64 lower-case hexadecimal digits.
base::Result<std::string> sha256_file(const std::filesystem::path& path);
base::Result<void> verify_file_signature(std::string_view key, std::string_view signature,
                                             const std::filesystem::path& path);

}  // namespace torvane_mods
