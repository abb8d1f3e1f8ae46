// One pack read from its folder or zip archive. Plain functions over paths;
// nothing here writes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace packs {

class PackArchive;

enum class PackKind : std::uint8_t { Resource, Shader };

// Each kind's name by its byte: the words the command line's kind option takes.
inline constexpr std::array<std::string_view, 2> pack_kind_names{"resource", "shader"};

// "resource" or "shader".
std::string_view kind_word(PackKind kind);
// "resourcepacks" or "shaderpacks".
std::string_view kind_folder(PackKind kind);

struct PackRow {
    std::string name;  // the file or folder name: the key the settings files use
    std::filesystem::path path;
    std::string title;
    std::string description;
    std::optional<std::string> icon;  // pack.png's bytes, undecoded
    PackKind kind = PackKind::Resource;
    bool enabled = false;
    bool operator==(const PackRow&) const = default;
};

// A member is read up to this many bytes, so a listing never loads a big member whole.
inline constexpr std::uint64_t member_read_limit = 4'194'304;

// The member of a folder pack or a zip pack, cut to the read limit; none when
// it can't be read.
std::optional<std::string> read_pack_file(const std::filesystem::path& pack, std::string_view member);

// The entries' names in directory order (UTF-8, else code page 437); the
// failure is the archive reader's text.
base::Result<std::vector<std::string>> zip_entry_names(const PackArchive& archive);

// "torvane:{id}" for a pack of the game's own form (a folder holding
// torvane-shaders.toml, or a file whose extension is exactly "tvshader")
// whose manifest passes its checks, else none.
std::optional<std::string> native_shader_name(const std::filesystem::path& path);

// The row of one entry of a pack folder, or none when it is not a pack of
// that kind (hidden entries never are).
std::optional<PackRow> read_pack(const std::filesystem::path& path, PackKind kind,
                                 std::span<const std::string> enabled_names);

}  // namespace packs
