// A synthetic Minecraft 1.21.4 install, the player's files that the
// preparer reads: a client jar and a server jar's inner game jar compiled
// and packed with JDK 17's javac and jar, two client libraries (one the
// optional netty native), a server bundle listing real SHA-256s, Mojang's
// version file with library rules, Prism's own component files, and the
// research lock of a game version pinning all of it, and the asset index "17"
// with its objects: six 16x16 panoramas and an overlay, the Unifont glyphs,
// both built-in packs, pack.mcmeta and three languages, sounds.json and
// eleven sounds (two of them one object). The jars are built once
// per build tree (kept under the build folder) and reused; everything else
// is made in memory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace support {

struct InstallLibrary {
    std::string name;  // Maven coordinate
    std::string path;  // relative path in a libraries folder
    std::string bytes;
};

struct InstallAsset {
    std::string key;  // "minecraft/sounds.json", ...
    std::string bytes;
};

struct MinecraftInstall {
    std::string version = "1.21.4";
    std::string client_jar;       // net/minecraft classes, version.json, assets, data, pack.png
    std::string server_game_jar;  // the server's own classes and the same data
    std::string server_jar;       // the bundle: versions.list and libraries.list (CR LF) and their files
    std::vector<InstallLibrary> client_libraries;  // brigadier, then the netty native
    std::vector<InstallLibrary> server_libraries;  // as the bundle lists them
    InstallLibrary lwjgl;                          // Prism's org.lwjgl3 component's library
    std::string version_json;      // Mojang's version file
    std::string prism_component;   // Prism's meta/net.minecraft/1.21.4.json
    std::string lwjgl_component;   // Prism's meta/org.lwjgl3/3.3.3.json
    std::vector<InstallAsset> assets;  // in the index's (sorted) order
    std::string asset_index;           // assets/indexes/17.json
    std::string client_sha1, server_sha1, manifest_sha1, asset_index_sha1;

    // research-lock.json pinning the jars and the version file.
    std::string research_lock() const;

    // The asset index and every object under an assets folder.
    void lay_out_assets(const std::filesystem::path& assets) const;
    // The official launcher's folder: versions/1.21.4/, libraries/, assets/.
    void lay_out_official(const std::filesystem::path& folder) const;
    // ATLauncher's: configs/json/minecraft/, libraries/net/minecraft/client/.
    void lay_out_atlauncher(const std::filesystem::path& folder) const;
    // A Prism Launcher data folder: prismlauncher.cfg, instances A (1.21.3),
    // B and C (1.21.4), meta/net.minecraft and meta/org.lwjgl3, libraries
    // with the client jar at its Maven path, assets. No server jar.
    void lay_out_prism(const std::filesystem::path& folder) const;
    // A game version's folder holding research-lock.json.
    void lay_out_game_version(const std::filesystem::path& folder) const;
};

const MinecraftInstall& minecraft_install();

// Writes `bytes` to `path`, making its folders.
void put_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace support
