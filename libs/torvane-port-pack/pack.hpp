// A port's pack manifest (`pack.json`).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/record.hpp"

namespace torvane_port_pack {

struct PackFile {
    // Relative to the game folder, "/" between folders.
    std::string path;
    std::optional<std::string> sha1;
    std::string client;
    std::string server;
    std::vector<std::string> downloads;
    // CurseForge project number, then file number.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> curseforge;
    std::optional<std::string> mod_id;
    std::optional<std::string> name;
    std::optional<std::string> version;
    std::optional<std::filesystem::path> jar;
    bool operator==(const PackFile&) const = default;

    // The path before its first "/" (all of it without one).
    std::string_view top_folder() const { return std::string_view(path).substr(0, std::string_view(path).find('/')); }
    // The path after its last "/" (empty when it ends with one).
    std::string_view file_name() const {
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    }
};

struct Pack {
    std::string name;
    // "mrpack", "curseforge" or "instance" as the porting tools write it.
    std::string format;
    std::string minecraft;
    std::string loader;
    std::string loader_version;
    std::vector<PackFile> files;
    // Files per override folder.
    std::map<std::string, json::Usize> overrides;
    json::Usize curseforge_files;
    bool operator==(const Pack&) const = default;
};

json::Decoded<Pack> parse_pack_json(std::string_view bytes);

}  // namespace torvane_port_pack

template <>
struct json::Describe<torvane_port_pack::PackFile> {
    using R = torvane_port_pack::PackFile;
    static constexpr std::string_view name = "PackFile";
    // An array that stops early leaves the later optional fields absent.
    static constexpr json::FieldOptions opt{json::Presence::Optional, true};
    static constexpr json::FieldOptions listed_when_set{json::Presence::Defaulted, false, json::Write::NotDefault};
    static constexpr std::array fields = {
        json::field<&R::path>("path"),
        json::field<&R::sha1>("sha1", opt),
        json::field<&R::client>("client"),
        json::field<&R::server>("server"),
        json::field<&R::downloads>("downloads", listed_when_set),
        json::field<&R::curseforge>("curseforge", opt),
        json::field<&R::mod_id>("mod_id", opt),
        json::field<&R::name>("name", opt),
        json::field<&R::version>("version", opt),
        json::field<&R::jar>("jar", opt),
    };
};

template <>
struct json::Describe<torvane_port_pack::Pack> {
    using R = torvane_port_pack::Pack;
    static constexpr std::string_view name = "Pack";
    // The porting tools leave the count out while it is 0.
    static constexpr json::FieldOptions counted_when_set{json::Presence::Defaulted, false, json::Write::NotDefault};
    static constexpr std::array fields = {
        json::field<&R::name>("name"),
        json::field<&R::format>("format"),
        json::field<&R::minecraft>("minecraft"),
        json::field<&R::loader>("loader"),
        json::field<&R::loader_version>("loader_version"),
        json::field<&R::files>("files"),
        json::field<&R::overrides>("overrides"),
        json::field<&R::curseforge_files>("curseforge_files", counted_when_set),
    };
};
