// What switching an instance to another game cannot keep: mods made for the
// old loader or the old Minecraft version, and worlds another Minecraft
// version upgrades for good. Informative only: nothing is moved or deleted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "instances/java_edits.hpp"

namespace instances {

struct ChangeWarning {
    enum class Kind : std::uint8_t { OtherLoader = 0, OtherVersion = 1, Worlds = 2 };
    Kind kind = Kind::OtherLoader;
    std::string first;   // the old loader's name ("Torvane" for the game itself), else the old version
    std::string second;  // the new version; empty for OtherLoader
    bool operator==(const ChangeWarning&) const = default;
};

// `now` and `next` without a Minecraft version play the Torvane game, whose
// Minecraft version is `pin`. At most one mods warning, then at most one
// worlds warning; a folder that cannot be read holds nothing.
std::vector<ChangeWarning> change_warnings(const std::filesystem::path& folder, const JavaChoice& now,
                                           const JavaChoice& next, std::string_view pin);

}  // namespace instances
