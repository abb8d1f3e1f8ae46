// Small facts about game builds and Minecraft versions that version handling,
// native builds and Java-edition launching share: Nightly labels, what a
// native build recorded, the Java runtime a version file asks for and the pin
// a Minecraft download must match. Nothing here touches the network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "mojang/mojang.hpp"
#include "native_mods/native_mods_json.hpp"
#include "run_context/folders.hpp"

namespace content {

// "Nightly MM-DD" for a dated nightly tag (the side list), else the tag.
std::string nightly_short_label(std::string_view tag);
// "Nightly YYYY-MM-DD" for a dated nightly tag (the build panel), else the tag.
std::string nightly_full_label(std::string_view tag);

// A native build's native-mods.json, as native_mods reads it.
using native_mods::NativeModsInfo;

// None for a tag that isn't "native-…", a missing or unreadable file, or one
// without a string `base` and a full `torvane` commit.
std::optional<NativeModsInfo> read_native_mods_json(const run_context::Folders& folders, std::string_view tag);

struct NativeBuildInfo {
    std::string base;
    std::string torvane;
    std::vector<std::string> pinned_by;
    std::vector<native_mods::LeftOut> left_out;
    // The base is a Nightly whose commit suffix the build's commit doesn't
    // start with, and no base commit was recorded to settle it.
    bool commit_differs_from_base = false;
};

std::optional<NativeBuildInfo> native_build_info(const run_context::Folders& folders, std::string_view version);
// The same from an already read record.
NativeBuildInfo native_build_info_of(NativeModsInfo info);

// `javaVersion`'s component and major of a version file; ("jre-legacy", 8)
// unless both are there with the right types.
mojang::JavaRequirement java_component(const json::Value& version_file);

// A download by the version's manifest entry: its one digest, the client's
// taken from the version file.
mojang::MinecraftPins pin_for_manifest_entry(std::string_view version, std::string_view sha1);

}  // namespace content
