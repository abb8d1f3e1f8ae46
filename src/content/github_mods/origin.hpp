// Where a native mod installed from a GitHub release came from ({id}.origin.json).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"

namespace github_mods {

struct Origin {
    std::string id;
    std::string version;
    std::string owner;
    std::string repo;
    std::optional<std::string> tag;
    std::string commit;
    std::optional<std::string> asset;
    std::string sha256;
    bool operator==(const Origin&) const = default;
};

// The origin kept in an {id}.origin.json file; none when the file can't be
// read or is no origin record. Nothing is reported: the listing skips it.
std::optional<Origin> read_origin_file(const std::filesystem::path& file);

// The origins of a folder's "*.origin.json" files, in listing order. The
// folder is the player's: only regular files are read (never a FIFO, a device
// or a link), each of at most 1 MiB; anything else is passed over like a file
// that does not read or parse.
std::vector<Origin> read_native_mod_origins(std::filesystem::directory_iterator listing);

}  // namespace github_mods

template <>
struct json::Describe<github_mods::Origin> {
    static constexpr std::string_view name = "Origin";
    static constexpr FieldOptions may_end{Presence::Optional, true};
    static constexpr std::array fields = {
        field<&github_mods::Origin::id>("id"),
        field<&github_mods::Origin::version>("version"),
        field<&github_mods::Origin::owner>("owner"),
        field<&github_mods::Origin::repo>("repo"),
        field<&github_mods::Origin::tag>("tag", may_end),
        field<&github_mods::Origin::commit>("commit"),
        field<&github_mods::Origin::asset>("asset", may_end),
        field<&github_mods::Origin::sha256>("sha256"),
    };
};
