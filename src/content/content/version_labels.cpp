/*
 * Reads facts out of build tags, native build records and parsed version files. Nothing here
 * reports an error: input that doesn't fit gives the tag back, an empty optional or the default
 * Java requirement. Reading a native build's record is the one step that goes to the disk.
 */
#include "content/version_labels.hpp"

#include <limits>

#include <fmt/format.h>

#include "game_builds/tags.hpp"
#include "native_mods/revisions.hpp"

namespace content {
namespace {

const json::String* string_member(const json::Value& object, std::string_view name) {
    const json::Value* member = object.find(name);
    return member ? member->as_string() : nullptr;
}

}  // namespace

std::string nightly_short_label(std::string_view tag) {
    // Cuts the year and its dash: "2025-03-14" becomes "03-14".
    if (auto date = game_builds::nightly_date(tag)) return fmt::format("Nightly {}", date->substr(5));
    return std::string(tag);
}

std::string nightly_full_label(std::string_view tag) {
    if (auto date = game_builds::nightly_date(tag)) return fmt::format("Nightly {}", *date);
    return std::string(tag);
}

std::optional<NativeModsInfo> read_native_mods_json(const run_context::Folders& folders, std::string_view tag) {
    // Tested first, so for other tags no record is looked for.
    if (!native_mods::is_native_tag(tag)) return std::nullopt;
    return native_mods::read_native_mods_json(folders.version(tag), tag);
}

NativeBuildInfo native_build_info_of(NativeModsInfo info) {
    // Must be worked out before the return below, which moves away the strings it compares.
    const bool differs = native_mods::base_revision_mismatch(info.base, info.torvane, info.base_torvane);
    return {std::move(info.base), std::move(info.torvane), std::move(info.pinned_by), std::move(info.left_out),
            differs};
}

std::optional<NativeBuildInfo> native_build_info(const run_context::Folders& folders, std::string_view version) {
    auto info = read_native_mods_json(folders, version);
    if (!info) return std::nullopt;
    return native_build_info_of(std::move(*info));
}

mojang::JavaRequirement java_component(const json::Value& version_file) {
    const json::Value* java = version_file.find("javaVersion");
    if (!java) return {};
    const json::Value* major = java->find("majorVersion");
    const json::String* component = string_member(*java, "component");
    if (!major || !component) return {};
    std::optional<std::uint64_t> number;
    // The parsed number may be held as unsigned or signed, so both are tried. A negative value or
    // one above 4294967295 gives the default requirement; the cast below would otherwise wrap it
    // into a wrong version.
    if (const std::uint64_t* u = major->as_u64()) number = *u;
    else if (const std::int64_t* i = major->as_i64(); i && *i >= 0) number = static_cast<std::uint64_t>(*i);
    if (!number || *number > std::numeric_limits<std::uint32_t>::max()) return {};
    return {*component, static_cast<std::uint32_t>(*number)};
}

mojang::MinecraftPins pin_for_manifest_entry(std::string_view version, std::string_view sha1) {
    return {std::string(version), std::string(), {std::string(sha1)}};
}

}  // namespace content
