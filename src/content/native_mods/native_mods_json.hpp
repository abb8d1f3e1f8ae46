// native-mods.json, what an installed native build says of itself: the game version it
// started from, the commit it compiled, the mods that pinned it and those left out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native_mods/left_out.hpp"

namespace native_mods {

inline constexpr std::string_view native_mods_file = "native-mods.json";

// A version tag that names a native build: "native-" and more.
bool is_native_tag(std::string_view tag);

struct NativeModsInfo {
    std::string base;
    std::string torvane;  // the game commit, 40 lower-case hex digits
    std::optional<std::string> base_torvane;
    bool server = false;
    bool on_base = false;
    std::vector<std::string> pinned_by;
    std::vector<LeftOut> left_out;
    bool operator==(const NativeModsInfo&) const = default;
};

// The record in `version_folder` of the build `tag`; none for a tag that is not native, a
// missing or unreadable file, or one without a text `base` and a full `torvane` commit.
std::optional<NativeModsInfo> read_native_mods_json(const std::filesystem::path& version_folder, std::string_view tag);

}  // namespace native_mods
