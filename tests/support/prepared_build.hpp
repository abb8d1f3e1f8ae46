// Game build folders as an install and a preparation leave them: the
// `.installed` marker, a research lock, the preparer's sources (its
// src/lib.rs and the parity sources), and, when prepared, the client
// resources with their resource list, the datagen reports and the resource
// groups, and the build's own datagen output.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct BuildLayout {
    // research-lock.json; empty: the synthetic install's lock (Minecraft 1.21.4).
    std::string lock;
    std::string minecraft = "1.21.4";  // the version the lock pins, which names the prepared folder
    // crates/torvane-prepare/src/lib.rs; none: no such file.
    std::optional<std::string> lib_rs = "pub const OUTPUT_VERSION: u32 = 1;\n";
    bool prepared = true;  // .local/torvane-client/<pin> with torvane-resources.json
    // The resource groups in the prepared folder (of "packs", "panorama", "fonts", "languages", "sounds").
    std::vector<std::string> groups = {"packs", "panorama", "fonts", "languages", "sounds"};
    // Datagen reports in the prepared folder, and in .local/datagen/out/reports.
    std::vector<std::string> reports = {"registries.json", "commands.json"};
    std::vector<std::string> own_reports = {"registries.json", "commands.json"};
    // Files of the prepared folder besides those (relative path, bytes).
    std::map<std::string, std::string> extra;
};

// The parity sources every laid-out build carries, relative to the build (the
// resource list stamps the first as an exporter source).
const std::map<std::string, std::string>& parity_sources();

// The build's files outside the prepared folder (relative path, bytes), as its archive holds them.
std::map<std::string, std::string> build_files(const BuildLayout& layout = {});
// Lays out `versions`/`tag`; returns the build's folder.
std::filesystem::path lay_out_build(const std::filesystem::path& versions, const std::string& tag,
                                    const BuildLayout& layout = {});

// The files that tell each resource group present, small stand-ins, in a
// prepared folder: what a build needs so nothing is missing to fill.
void put_resource_groups(const std::filesystem::path& resources);

// Every file under a folder, by its path relative to it ("a/b").
std::map<std::string, std::string> files_under(const std::filesystem::path& folder);

}  // namespace support
