/*
 * Reads the native mod bundles in an instance's folder and tells whether the enabled ones are
 * those recorded with a built game version. The sorted list of bundle files feeds the change
 * stamp, the current mod set and the rows for bundles that the installed list doesn't name. The
 * stamp goes by file sizes and times, while the mod set opens the bundles and hashes the enabled
 * ones. Comparing takes the current set and the recorded one, which may be absent; nothing here
 * writes to disk.
 */
#include "native_status/native_status.hpp"

#include <algorithm>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "content/enabled_mods.hpp"
#include "content/installed.hpp"
#include "content/version_labels.hpp"
#include "game_builds/tags.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "torvane-mods/bundle.hpp"

namespace native_status {

namespace fs = std::filesystem;

namespace {

// is_native_bundle_path spells this name out again, so the two must change together.
constexpr std::string_view bundle_folder = "torvane-native-mods";

// Starts with its own line break. A missing file still gives a line, with dashes, so a file that
// appears or vanishes changes the stamp. The content isn't read: a change that keeps both size and
// time goes unseen.
std::string file_line(const fs::path& path) {
    auto info = platform::entry_info(path);
    if (!info || info->kind == platform::EntryKind::Missing) return fmt::format("\n{} - -", path.string());
    return fmt::format("\n{} {} {}", path.string(), info->size, info->modified_ns);
}

// Works on a copy of the path: "a.tvnmod" becomes "a.origin.json" in the same folder.
fs::path origin_path(const fs::path& bundle) { return fs::path(bundle).replace_extension("origin.json"); }

// SHA-256 over each payload file's name, its length (u64, little-endian) and
// its bytes, in name order.
std::string content_digest(const torvane_mods::NativeBundle& bundle) {
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    for (const auto& [name, bytes] : bundle.files) {
        hasher.update(name);
        // The length marks off where one file's bytes end; without it, bytes could pass from the
        // end of one file to the next name and leave the digest the same.
        std::uint64_t size = bytes.size();
        char length[8];
        // Shifting gives the same order on any machine: a size of 258 becomes 02 01 and six zero
        // bytes.
        for (int i = 0; i < 8; ++i) length[i] = static_cast<char>((size >> (8 * i)) & 0xff);
        hasher.update(std::string_view(length, 8));
        hasher.update(bytes);
    }
    return hasher.finish_hex();
}

// An element without a text id and version is dropped. A missing `sha256` is allowed and stays
// empty, which compare_native_mod_sets doesn't count as a difference.
std::optional<NativeModStamp> stamp_of(const json::Value& element) {
    if (!element.is_object()) return std::nullopt;
    const auto* id = element.find("id");
    const auto* version = element.find("version");
    if (!id || !id->is_string() || !version || !version->is_string()) return std::nullopt;
    NativeModStamp stamp{*id->as_string(), *version->as_string(), std::nullopt};
    if (const auto* sha = element.find("sha256"); sha && sha->is_string()) stamp.sha256 = *sha->as_string();
    return stamp;
}

}  // namespace

std::vector<fs::path> list_native_bundles(const fs::path& instance) {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(instance / bundle_folder, ec);
    // No folder, or one that can't be opened, reads as no bundles.
    if (ec) return out;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // A folder named like a bundle is no bundle: it is passed over, as any other entry that is not a file.
        std::error_code kind;
        if (it->path().extension() == ".tvnmod" && it->is_regular_file(kind)) out.push_back(it->path());
    }
    // A directory is listed in no fixed order; sorting keeps the stamp the same from call to call
    // while the files stay the same.
    std::sort(out.begin(), out.end());
    return out;
}

// Looks at the text alone, with a forward slash as in the installed list; the file need not exist.
bool is_native_bundle_path(std::string_view file) {
    return file.starts_with("torvane-native-mods/") && file.ends_with(".tvnmod");
}

// Meant to be compared for equality with an earlier stamp. The enabled-mods file goes in with its
// full text, the bundles, their origin records and the installed list with just size and time. An
// enabled-mods file that can't be read adds nothing, the same as an empty one.
std::string mods_state_stamp(const fs::path& instance, std::optional<std::string_view> label) {
    std::string stamp = instance.string() + "\n";
    // "-" alone for no label; a present label is quoted so none equals it.
    stamp += label ? fmt::format("+{}", *label) : std::string("-");
    stamp += "\n";
    if (auto text = platform::read_text(instance / content::enabled_mods_file_name)) stamp += *text;
    for (const auto& bundle : list_native_bundles(instance)) {
        stamp += file_line(bundle);
        stamp += file_line(origin_path(bundle));
    }
    stamp += file_line(instance / content::installed_file_name);
    return stamp;
}

std::vector<NativeModStamp> native_mod_set(const fs::path& instance) {
    std::vector<NativeModStamp> set;
    for (const auto& path : list_native_bundles(instance)) {
        auto bundle = torvane_mods::read_native_bundle(path);
        if (!bundle) {
            // A bundle that can't be read has no id to look up, so it is kept without asking
            // whether it is enabled, under its file name and with an empty version and no digest.
            set.push_back({path.stem().string(), "", std::nullopt});
            continue;
        }
        // Asked by the manifest's id, not the file name, and before the digest, so disabled
        // bundles aren't hashed.
        if (!content::is_mod_enabled(instance, bundle->manifest.id)) continue;
        set.push_back({bundle->manifest.id, bundle->manifest.version, content_digest(*bundle)});
    }
    return set;
}

// No value means there is no usable record: another kind of tag, or a file that can't be read or
// isn't an object. An empty set means a record that lists no mods. The comparison tells these
// apart as NotBuilt and Differs.
std::optional<std::vector<NativeModStamp>> recorded_native_mod_set(const run_context::Folders& folders,
                                                                   std::string_view tag) {
    if (!tag.starts_with("native-")) return std::nullopt;
    auto text = platform::read_text(folders.version(tag) / "native-mods.json");
    if (!text) return std::nullopt;
    auto value = json::parse(*text);
    if (!value || !value->is_object()) return std::nullopt;
    std::vector<NativeModStamp> set;
    // Both lists count, so a mod that the build left out doesn't by itself make the sets differ.
    for (const char* member : {"mods", "left_out"}) {
        const auto* list = value->find(member);
        if (!list || !list->is_array()) continue;
        for (const auto& element : *list->as_array())
            if (auto stamp = stamp_of(element)) set.push_back(std::move(*stamp));
    }
    return set;
}

std::vector<NativeModStamp> sorted_unique_triples(std::vector<NativeModStamp> set) {
    // std::unique drops only neighbours that are equal, so the sort has to come first.
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

Comparison compare_native_mod_sets(const std::vector<NativeModStamp>& current,
                                   const std::optional<std::vector<NativeModStamp>>& recorded) {
    // Comes before the test of the record: with no current mods the answer is NoneOn, whether or
    // not a build was recorded.
    if (current.empty()) return Comparison::NoneOn;
    if (!recorded) return Comparison::NotBuilt;
    auto a = sorted_unique_triples(current);
    auto b = sorted_unique_triples(*recorded);
    if (a.size() != b.size()) return Comparison::Differs;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].version != b[i].version) return Comparison::Differs;
        // Digests count only when both sides have one: id "a" at 1.0 with a digest equals "a" at
        // 1.0 without, but two unlike digests differ.
        if (a[i].sha256 && b[i].sha256 && *a[i].sha256 != *b[i].sha256) return Comparison::Differs;
    }
    return Comparison::Same;
}

// Gives no row when the file name isn't UTF-8 or when the installed list already names the bundle.
std::optional<NativeStatusRow> native_status_row(const fs::path& bundle, const std::vector<installed::Entry>& entries) {
    const auto name = bundle.filename().string();
    if (!base::is_utf8(name)) return std::nullopt;
    // Joined with "/" on every platform, as it is compared as text with the entries' paths.
    const auto listed = fmt::format("{}/{}", bundle_folder, name);
    for (const auto& e : entries)
        if (e.file == listed) return std::nullopt;
    NativeStatusRow row;
    const auto stem = bundle.stem().string();
    row.file = listed;
    auto read = torvane_mods::read_native_bundle(bundle);
    // An unreadable bundle still gets a row, named by its file and with the version left unset.
    row.id = read ? read->manifest.id : stem;
    row.title = row.id;
    if (read) row.version = read->manifest.version;
    // A bundle that can't be read is named by its file, so its origin record
    // still says it came from GitHub.
    if (stem == row.id) {
        if (auto text = platform::read_text(origin_path(bundle))) {
            // A record that is missing or doesn't decode leaves the origin unset and keeps the
            // row.
            if (auto origin = json::decode_text<github_mods::Origin>(*text)) row.origin = std::move(*origin);
        }
    }
    return row;
}

std::vector<NativeStatusRow> unlisted_native_bundles(const fs::path& instance) {
    // Read once for all bundles. The callback does nothing, so whatever text it is given is
    // dropped.
    const auto entries = content::read_installed_entries(instance, [](std::string_view) {});
    std::vector<NativeStatusRow> rows;
    for (const auto& path : list_native_bundles(instance))
        if (auto row = native_status_row(path, entries)) rows.push_back(std::move(*row));
    return rows;
}

std::string game_build_label(std::string_view tag) {
    return content::nightly_full_label(tag);
}

}  // namespace native_status
