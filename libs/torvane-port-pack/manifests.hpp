// The manifests of Java Edition modpacks read into a `Pack`: a Modrinth
// index, a CurseForge manifest, a crash-assistant mod list, and what a
// CurseForge app instance keeps. A missing or mistyped member becomes an
// empty text, an absent value or zero; only a mod list that is no object fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "torvane-port-pack/pack.hpp"

namespace torvane_port_pack {

struct InstanceGame {
    std::string minecraft;
    std::string loader;  // as the manifest spells it
    std::string loader_version;
    bool operator==(const InstanceGame&) const = default;
};

// (CurseForge project id, file id) to the jar's file name.
using InstalledAddons = std::map<std::pair<std::uint64_t, std::uint64_t>, std::string>;
using OverrideTally = std::map<std::string, json::Usize>;

std::vector<PackFile> modrinth_pack_files(const json::Value& files);
std::vector<PackFile> curseforge_pack_files(const json::Value& files);

Pack read_modrinth_index(const json::Value& index, const std::vector<std::string>& names);
Pack read_curseforge_manifest(const json::Value& manifest, const std::vector<std::string>& names);
// "modlist.json: not an object".
base::Result<Pack> read_modlist(const json::Value& modlist);

// minecraftinstance.json, else the folder's CurseForge manifest.json.
std::optional<InstanceGame> read_instance_game(const std::filesystem::path& folder);
// The file's JSON (leading byte-order marks dropped, 16 MiB at most), or
// nothing when it cannot be read or parsed.
std::optional<json::Value> read_json_file(const std::filesystem::path& folder, std::string_view name);
void add_installed_addon(InstalledAddons& index, const json::Value& element);

// Files per first segment below each prefix folder; folder entries skipped.
OverrideTally tally_overrides(const std::vector<std::string>& names, const std::vector<std::string_view>& prefixes);

// The first of a pair split at the first "-", and the rest; without one the
// whole text and nothing.
std::pair<std::string, std::string> split_at_dash(std::string_view text);
// Every leading U+FEFF removed.
std::string_view without_byte_order_marks(std::string_view text);

}  // namespace torvane_port_pack
