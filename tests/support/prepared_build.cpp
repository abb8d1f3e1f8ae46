/*
 * Writes build folders to disk from a BuildLayout. build_files gives the files outside the
 * prepared folder as a map, so a test can pack the same content that lay_out_build writes. The
 * prepared part comes after it, with assets picked from the synthetic install by in_group and a
 * resource list that stamps the hash of the exporter source. files_under reads a folder back into
 * the same path-to-bytes form for comparison.
 */
#include "support/prepared_build.hpp"

#include <fmt/format.h>

#include "support/fake_github.hpp"
#include "support/minecraft_install.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

namespace support {
namespace {

namespace fs = std::filesystem;

constexpr const char* parity = "mods/torvane/src/test/java/dev/torvanelab/parity/";

// Tells whether an asset key belongs to a group. The "sounds" prefix has no closing slash, so it
// takes minecraft/sounds.json as well as the files under minecraft/sounds/. An unknown group
// matches nothing.
bool in_group(const std::string& key, const std::string& group) {
    if (group == "sounds") return key.starts_with("minecraft/sounds");
    if (group == "panorama") return key.starts_with("minecraft/textures/gui/title/background/");
    if (group == "fonts") return key.starts_with("minecraft/font/");
    if (group == "packs") return key.starts_with("minecraft/resourcepacks/");
    if (group == "languages") return key == "pack.mcmeta" || key.starts_with("minecraft/lang/");
    return false;
}

// The text holds the report's own name, so two reports never have equal bytes: commands.json holds
// {"report": "commands.json"}.
std::string report(const std::string& name) { return fmt::format("{{\"report\": \"{}\"}}\n", name); }

}  // namespace

const std::map<std::string, std::string>& parity_sources() {
    static const std::map<std::string, std::string> sources = {
        {std::string(parity) + "VanillaEntityModelExporter.java", "class VanillaEntityModelExporter {}\n"},
        {std::string(parity) + "VanillaHeightmapOracle.java", "class VanillaHeightmapOracle {}\n"},
    };
    return sources;
}

std::map<std::string, std::string> build_files(const BuildLayout& layout) {
    std::map<std::string, std::string> files = {
        {"torvane-client", "#!/bin/sh\n"},
        {"research-lock.json", layout.lock.empty() ? minecraft_install().research_lock() : layout.lock},
    };
    if (layout.lib_rs) files["crates/torvane-prepare/src/lib.rs"] = *layout.lib_rs;
    for (const auto& [path, text] : parity_sources()) files[path] = text;
    return files;
}

fs::path lay_out_build(const fs::path& versions, const std::string& tag, const BuildLayout& layout) {
    const fs::path build = versions / tag;
    put_file(build / ".installed", "");
    for (const auto& [path, bytes] : build_files(layout)) put_file(build / path, bytes);
    for (const auto& name : layout.own_reports) put_file(build / ".local/datagen/out/reports" / name, report(name));
    // An unprepared build still has its own datagen reports, which were written above.
    if (!layout.prepared) return build;

    const fs::path resources = build / ".local/torvane-client" / layout.minecraft;
    // Entries are joined without a comma, which holds while just one parity source ends in
    // Exporter.java. A second one would need a separator to keep the JSON valid.
    std::string stamps;
    for (const auto& [path, text] : parity_sources())
        if (path.ends_with("Exporter.java")) stamps += fmt::format("\"{}\": \"{}\"", path, sha256_hex(text));
    put_file(resources / "torvane-resources.json",
             fmt::format("{{\"schema\": 1, \"minecraft\": \"{}\", \"client_exporters_sha256\": {{{}}}}}\n", layout.minecraft, stamps));
    put_file(resources / "torvane-prepare.json", "{\r\n  \"output_version\": 3\r\n}\r\n");
    put_file(resources / "blocks.json", "{\"blocks\": [\"minecraft:stone\"]}\n");
    put_file(resources / "worldgen/noise_settings.json", "{\"sea_level\": 63}\n");
    for (const auto& name : layout.reports) put_file(resources / name, report(name));
    for (const auto& group : layout.groups)
        for (const auto& asset : minecraft_install().assets)
            if (in_group(asset.key, group)) put_file(resources / "assets" / asset.key, asset.bytes);
    for (const auto& [path, bytes] : layout.extra) put_file(resources / path, bytes);
    return build;
}

// The archives hold only the text "zip" and can't be opened as such, while the panorama pictures
// are real PNGs.
void put_resource_groups(const fs::path& resources) {
    const fs::path assets = resources / "assets";
    put_file(assets / "minecraft/resourcepacks/programmer_art.zip", "zip");
    put_file(assets / "minecraft/resourcepacks/high_contrast.zip", "zip");
    for (int i = 0; i < 6; ++i)
        put_file(assets / fmt::format("minecraft/textures/gui/title/background/panorama_{}.png", i), png_bytes(16, 16));
    put_file(assets / "minecraft/textures/gui/title/background/panorama_overlay.png", png_bytes(16, 8));
    put_file(assets / "minecraft/font/unifont.zip", "zip");
    put_file(assets / "pack.mcmeta", "{}");
    put_file(assets / "minecraft/sounds.json", "{}");
}

// Folders, even empty ones, leave no trace in the result. A missing folder gives an empty map, the
// same as an empty one. Keys use forward slashes and come sorted, so two snapshots can be compared
// directly.
std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    if (!fs::exists(folder, error)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).generic_string()] = read_file(entry.path());
    return files;
}

}  // namespace support
