/*
 * Makes a small PNG from the icon that a mod jar names. The manifests are read out of the zip as
 * text, one icon path is chosen from them, and that entry is read, decoded, shrunk if needed and
 * encoded again. Each read is bounded in size. A failure at any step becomes an empty result
 * without a reason, so a jar with no icon and one that can't be opened look alike to the caller.
 */
#include "content/thumbnails.hpp"

#include <charconv>
#include <system_error>

#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "content/png_writer.hpp"
#include "json/reader.hpp"
#include "pictures/pictures.hpp"
#include "torvane-mods/zip.hpp"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t manifest_limit = 1'048'576;
// Bounds the encoded image as it comes out of the zip; the decoded pixels have their own limits in
// `read_jar_icon`.
constexpr std::uint64_t icon_limit = 2'097'152;

std::optional<std::string> entry_limited(const torvane_mods::Archive& archive, std::string_view name,
                                         std::uint64_t limit) {
    auto index = archive.find(name);
    if (!index) return std::nullopt;
    // Asks for one byte more than allowed, so an entry of exactly `limit` bytes passes while a
    // larger one is refused, not cut short.
    auto bytes = archive.read(*index, limit + 1);
    if (!bytes || bytes->size() > limit) return std::nullopt;
    return std::move(*bytes);
}

std::optional<std::string> utf8_entry(const torvane_mods::Archive& archive, std::string_view name) {
    auto bytes = entry_limited(archive, name, manifest_limit);
    if (!bytes || !base::is_utf8(*bytes)) return std::nullopt;
    return bytes;
}

// One leading plus is dropped and the rest must be digits that fit 32 bits: "+64" is 64, while "",
// "-1", "64x64" and "4294967296" give none.
std::optional<std::uint32_t> numeric_key(std::string_view key) {
    if (key.starts_with('+')) key.remove_prefix(1);
    if (key.empty()) return std::nullopt;
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    // `from_chars` stops without an error at the first character that isn't a digit, so only the
    // end check turns "64x64" away.
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return n;
}

// A line scan, not a TOML parser: the first `logoFile =` line counts, whichever table it stands
// in. A commented-out line starts with '#' and is passed over.
std::optional<std::string> logo_file(std::string_view text) {
    for (const auto raw : base::split_lines(text)) {
        const auto line = base::unicode::trim(raw);
        if (!line.starts_with("logoFile")) continue;
        // 8 is the length of "logoFile". A longer key such as `logoFileName` leaves "Name = ..."
        // here, which fails the '=' test.
        auto rest = base::unicode::trim(line.substr(8));
        if (!rest.starts_with('=')) continue;
        auto value = base::unicode::trim(rest.substr(1));
        while (!value.empty() && value.front() == '"') value.remove_prefix(1);
        while (!value.empty() && value.back() == '"') value.remove_suffix(1);
        while (!value.empty() && value.front() == '\'') value.remove_prefix(1);
        while (!value.empty() && value.back() == '\'') value.remove_suffix(1);
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> icon_path_from_json(const json::Value& value) {
    if (const auto* text = value.as_string()) return *text;
    const auto* object = value.as_object();
    if (!object) return std::nullopt;
    std::optional<std::pair<std::uint32_t, std::string>> best;
    for (const auto& [key, member] : *object) {
        auto n = numeric_key(key);
        const auto* path = member.as_string();
        if (!n || !path) continue;
        // Keys compare as numbers, so "128" beats "64", which text order would reverse. For equal
        // numbers, such as "64" and "+64", the later member wins.
        if (!best || *n >= best->first) best = std::pair{*n, *path};
    }
    if (!best) return std::nullopt;
    return best->second;
}

std::optional<std::string> icon_path_from_manifests(const std::optional<std::string>& fabric,
                                                    const std::optional<std::string>& quilt,
                                                    const std::optional<std::string>& mods_toml) {
    // A manifest that doesn't parse or gives no usable icon leaves this unset and the next one is
    // tried. An empty string counts as found: it ends the search, and the check at the end then
    // gives none.
    std::optional<std::string> found;
    if (fabric) {
        if (auto value = json::parse(*fabric)) {
            const auto* icon = value->find("icon");
            if (icon) found = icon_path_from_json(*icon);
        }
    }
    if (!found && quilt) {
        if (auto value = json::parse(*quilt)) {
            const json::Value* at = &*value;
            // Once a step is missing `at` stays null, so the remaining steps are skipped.
            for (const char* step : {"quilt_loader", "metadata", "icon"}) at = at ? at->find(step) : nullptr;
            if (at) found = icon_path_from_json(*at);
        }
    }
    if (!found && mods_toml) found = logo_file(*mods_toml);
    if (!found) return std::nullopt;
    std::string_view path = *found;
    while (path.starts_with('/')) path.remove_prefix(1);
    // The slashes are already off, so "/assets/icon.png" is looked up as "assets/icon.png". The
    // test is for two dots anywhere, so "a..b.png" is refused too.
    if (path.empty() || path.find("..") != std::string_view::npos) return std::nullopt;
    return std::string(path);
}

std::optional<std::string> decode_image_thumbnail(std::string_view bytes, std::uint32_t size,
                                                  std::uint32_t largest_side, std::uint64_t allocation_limit) {
    auto decoded = pictures::decode_picture_bytes_within(bytes, {largest_side, allocation_limit});
    if (!decoded) return std::nullopt;
    // Pictures are only ever shrunk: a 16 by 16 icon asked for at 64 stays 16 by 16.
    auto& picture = decoded->picture;
    if (picture.width > size || picture.height > size)
        picture = pictures::resize_triangle(picture, pictures::fit_size(picture.width, picture.height, size));
    auto png = encode_png(picture, decoded->channels);
    if (!png) return std::nullopt;
    return std::move(*png);
}

std::optional<std::string> read_jar_icon(const fs::path& jar, std::uint32_t size) {
    auto archive = torvane_mods::Archive::open(jar);
    if (!archive) return std::nullopt;
    auto fabric = utf8_entry(*archive, "fabric.mod.json");
    auto quilt = utf8_entry(*archive, "quilt.mod.json");
    auto toml = utf8_entry(*archive, "META-INF/neoforge.mods.toml");
    // The older name is tried only when the NeoForge file can't be used as text. A NeoForge file
    // that merely lacks `logoFile` doesn't lead here.
    if (!toml) toml = utf8_entry(*archive, "META-INF/mods.toml");
    auto path = icon_path_from_manifests(fabric, quilt, toml);
    if (!path) return std::nullopt;
    auto icon = entry_limited(*archive, *path, icon_limit);
    if (!icon) return std::nullopt;
    // 67'108'864 bytes is 64 MiB, just what 4096 by 4096 pixels take at four bytes each.
    return decode_image_thumbnail(*icon, size, 4096, 67'108'864);
}

}  // namespace content
