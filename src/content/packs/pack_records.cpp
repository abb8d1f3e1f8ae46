/*
 * Decides whether a path is a pack of the asked kind and builds its row. Both forms of pack,
 * folder and zip, are read through read_pack_file, so the callers don't need to know which they
 * have. Shader packs of the game's own form have two identities, the file name and the pick name
 * from native_shader_name, and read_pack accepts either one as enabled. A pack that can't be read
 * gives none instead of an error, so one bad entry never stops a listing.
 */
#include "packs/pack_records.hpp"

#include "json/reader.hpp"
#include "native_mods/small_readers.hpp"
#include "packs/text_component.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"
#include "toml/value.hpp"
#include "packs/pack_archive.hpp"
#include "torvane-shader-api/torvane-shader-api.hpp"

namespace packs {
namespace {

constexpr std::string_view shader_manifest = "torvane-shaders.toml";

// Follows links, so a link to a folder counts as a folder; a path whose metadata can't be read
// counts as neither folder nor file.
bool is_folder(const std::filesystem::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::Folder;
}

bool is_file(const std::filesystem::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// Without the dot: "a.zip" gives "zip", and a name without an extension gives an empty string.
std::string extension_of(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    return ext.empty() ? ext : ext.substr(1);
}

}  // namespace

// The index follows the enum's order, Resource then Shader, as the array does.
std::string_view kind_word(PackKind kind) { return pack_kind_names[kind == PackKind::Resource ? 0 : 1]; }
std::string_view kind_folder(PackKind kind) { return kind == PackKind::Resource ? "resourcepacks" : "shaderpacks"; }

// A missing member and a failed read both give none, while an empty member gives an empty string.
// For a folder pack links are followed; a zip pack goes through PackArchive::open, which refuses a
// path that is itself a link.
std::optional<std::string> read_pack_file(const std::filesystem::path& pack, std::string_view member) {
    if (is_folder(pack)) {
        auto fd = platform::open_file(pack / std::string(member), platform::Access::Read, {.no_wait = true});
        if (!fd) return std::nullopt;
        std::string out;
        char buffer[65536];
        // A read may return fewer bytes than asked, so the loop runs until end of file or the
        // limit. The last request is shortened so the result never exceeds the limit.
        while (out.size() < member_read_limit) {
            auto got = platform::read_some(fd->get(), buffer,
                                           std::min<std::uint64_t>(sizeof buffer, member_read_limit - out.size()),
                                           pack / std::string(member));
            if (!got) return std::nullopt;
            if (*got == 0) break;
            out.append(buffer, *got);
        }
        return out;
    }
    auto archive = PackArchive::open(pack);
    if (!archive) return std::nullopt;
    auto index = archive->find(member);
    if (!index) return std::nullopt;
    auto bytes = archive->read(*index, member_read_limit);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// One name that can't be read fails the whole list, so a caller never decides on a partial one.
base::Result<std::vector<std::string>> zip_entry_names(const PackArchive& archive) {
    std::vector<std::string> names;
    const std::uint64_t count = archive.count();
    names.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        TORVANE_TRY_ASSIGN(auto name, archive.name(i));
        names.push_back(std::move(name));
    }
    return names;
}

std::optional<std::string> native_shader_name(const std::filesystem::path& path) {
    // Only a pack whose whole manifest passes its checks gets a pick name.
    if (!torvane_shader_api::is_shader_pack(path)) return std::nullopt;
    auto manifest = torvane_shader_api::read_shader_manifest(path);
    if (!manifest) return std::nullopt;
    return "torvane:" + manifest->id;
}

namespace {

std::string own_shader_title(const std::filesystem::path& path, const std::string& name) {
    // Bounded by the member read limit alone: a manifest too large for the
    // shader library still titles its pack, though it gives no pick name.
    auto bytes = read_pack_file(path, shader_manifest);
    // Each failure on the way, an unreadable member, bad UTF-8, bad TOML or no name in the
    // manifest, falls back to the file name, so the row always gets a title.
    if (!bytes || !base::is_utf8(*bytes)) return name;
    auto manifest = torvane_toml::parse(*bytes, true);  // read as the shader pack's own reader reads it
    if (!manifest) return name;
    return native_mods::read_manifest_name(*manifest).value_or(name);
}

}  // namespace

std::optional<PackRow> read_pack(const std::filesystem::path& path, PackKind kind,
                                 std::span<const std::string> enabled_names) {
    const std::string name = path.filename().string();
    // The name is the key matched against the settings, so an entry whose name isn't UTF-8 is left
    // out whatever it holds.
    if (name.empty() || !base::is_utf8(name) || name.starts_with(".")) return std::nullopt;
    PackRow row{.name = name, .path = path, .title = {}, .description = {}, .icon = {}, .kind = kind};
    if (kind == PackKind::Shader) {
        // Tested before the shaders/ format, so a folder with both a manifest and a shaders folder
        // is taken as the game's own form. The first test can't hold for a zip file, as nothing
        // lies below a file's path.
        const bool own = is_file(path / std::string(shader_manifest)) ||
                         (base::ascii_iequal(extension_of(path), "tvshader") && is_file(path));
        if (own) {
            row.title = own_shader_title(path, name);
            // A .zip is taken by its extension without being opened, so a listing can show one
            // whose content isn't a shader pack; check_pack_source does look inside.
            row.description = "Torvane shader pack";
        } else if ((base::ascii_iequal(extension_of(path), "zip") && is_file(path)) || is_folder(path / "shaders")) {
            row.title = name;
            row.description = "shaders/ format";
        } else {
            return std::nullopt;
        }
    } else {
        auto bytes = read_pack_file(path, "pack.mcmeta");
        if (!bytes) return std::nullopt;
        auto value = json::parse_bytes(*bytes);
        // The file must parse as JSON, but "pack" or "description" may be absent: the row is still
        // made, with the line pack_description_line gives for an empty value.
        if (!value) return std::nullopt;
        const json::Value* pack = value->find("pack");
        const json::Value* description = pack ? pack->find("description") : nullptr;
        row.title = name;
        row.description = pack_description_line(description ? *description : json::Value{});
        // Optional: a pack without a readable pack.png keeps its row and has no icon.
        row.icon = read_pack_file(path, "pack.png");
    }
    for (const auto& enabled : enabled_names)
        if (enabled == name) row.enabled = true;
    // The pick name is tried only when the file name didn't match, which spares reading the
    // manifest again. A pack b.tvshader with id "glow" is on when the enabled names hold
    // "b.tvshader" or "torvane:glow".
    if (!row.enabled && kind == PackKind::Shader) {
        if (auto pick = native_shader_name(path))
            for (const auto& enabled : enabled_names)
                if (enabled == *pick) row.enabled = true;
    }
    return row;
}

}  // namespace packs
