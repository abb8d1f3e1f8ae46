/*
 * Sorts a dropped file into one of the import kinds and turns shared archives and .mrpack packs
 * into new instances. Both public imports settle their own checks first, then hand an Unpack
 * request to unpack_instance_archive. That function stages a folder under a free name, fills it
 * through one Target, first with archive entries and then with the index's downloads, and places
 * it as an instance only when the whole fill succeeded. An entry's destination comes from
 * entry_place, which the size check and the unpacking both call, so the two agree on what is kept.
 */
#include "import/import.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "platform/walk.hpp"

namespace imports {
namespace {

using instances::ListedInstance;
using shared_enums::LoaderKind;

// Only A to Z change, by byte value, so the result doesn't depend on the locale and the bytes of
// other UTF-8 characters pass through untouched.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// std::filesystem counts the dot as part of the extension, so it is cut off: "Pack.MRPACK" gives
// "mrpack" and "build.tar.gz" gives "gz". A file named just ".zip" has no extension and gives an
// empty string.
std::string extension_of(const std::filesystem::path& file) {
    auto ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    return ascii_lower(ext);
}

bool is_shared_setting(std::string_view name) {
    return std::ranges::find(shared_settings_files, name) != shared_settings_files.end();
}

// Judges by entry names, not contents, until the game build test is reached. The names are all
// scanned before a kind is chosen, because entries can come in any order and a later one can
// change the answer. A name that can't be read fails the whole classification.
base::Result<ImportKind> classify_zip(const std::filesystem::path& file, const GameBuildTest& is_game_build) {
    TORVANE_TRY_ASSIGN(auto archive, ZipReader::open(file));
    bool manifest = false, mcmeta = false, data = false, shaders = false, instance = false;
    for (std::uint64_t i = 0; i < archive.count(); ++i) {
        TORVANE_TRY_ASSIGN(auto name, archive.name(i));
        manifest = manifest || name == "manifest.json";
        mcmeta = mcmeta || name == "pack.mcmeta";
        data = data || name.starts_with("data/");
        shaders = shaders || name.starts_with("shaders/");
        instance = instance || is_shared_setting(name);
        // A folder counts by its prefix, so a single "saves/World/level.dat" is enough to be taken
        // for an instance, even without a settings file beside it.
        for (std::string_view folder : {"saves/", "resourcepacks/", "shaderpacks/", "torvane-mods/", "config/"})
            instance = instance || name.starts_with(folder);
    }
    // The order of these tests settles archives that match several kinds. pack.mcmeta outranks
    // manifest.json, so a zip with both is a data or resource pack. With pack.mcmeta present, one
    // entry below data/ makes it a data pack. A shaders/ folder at the root outranks instance
    // folders such as saves/.
    if (manifest && !mcmeta) return ImportKind::JavaModpack;
    if (mcmeta) return data ? ImportKind::DataPack : ImportKind::ResourcePack;
    if (shaders) return ImportKind::ShaderPack;
    if (instance) return ImportKind::InstanceArchive;
    // The test may be an empty std::function, and calling one throws, so it is checked before the
    // call.
    if (is_game_build && is_game_build(file)) return ImportKind::GameBuild;
    return base::fail(fmt::format(
        "{} is neither a pack, a shared instance nor a game build: nothing in it that Torvane reads.", file_label(file)));
}

// Takes null and gives null when the value isn't an object, so lookups can be nested without a
// check at each step: member(member(element, "env"), "client") is null when either level is
// absent.
const json::Value* member(const json::Value* value, std::string_view name) {
    return value && value->is_object() ? value->find(name) : nullptr;
}
const json::Value* member(const json::Value& value, std::string_view name) { return member(&value, name); }

std::string text_or_empty(const json::Value* value) {
    return value && value->is_string() ? *value->as_string() : std::string();
}

// Nothing, rather than an empty string, stands for a hash the index doesn't give as text.
std::optional<std::string> lower_text_member(const json::Value* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return ascii_lower(*value->as_string());
}

// Picks the largest unit that divides the size evenly, so no message shows a rounded limit: 8 <<
// 30 reads "8 GiB", while 1536 MiB isn't a whole number of GiB and stays "1536 MiB". Zero divides
// by every unit, so the second half of each test sends it on to "0 bytes".
std::string limit_text(std::uint64_t bytes) {
    constexpr std::uint64_t gib = 1ull << 30, mib = 1ull << 20, kib = 1ull << 10;
    if (bytes % gib == 0 && bytes) return fmt::format("{} GiB", bytes / gib);
    if (bytes % mib == 0 && bytes) return fmt::format("{} MiB", bytes / mib);
    if (bytes % kib == 0 && bytes) return fmt::format("{} KiB", bytes / kib);
    return fmt::format("{} bytes", bytes);
}

std::string not_a_place(std::string_view path) {
    return fmt::format("{} isn't a place an instance keeps files.", base::shown_text(path));
}

// Files are written under the new instance's folder held open, each step
// taken from its parent's descriptor without following a link, so nothing in
// an archive can make a file appear anywhere else.
class Target {
public:
    explicit Target(platform::Folder root) : root_(std::move(root)) {}

    // Returns an open descriptor for one new file at a slash-separated path below the root, making
    // missing folders on the way. Callers pass paths that archive_place has accepted; this method
    // only splits them and walks down.
    base::Result<platform::FileDescriptor> create(std::string_view relative, std::string_view shown) {
        // The path is claimed before any disk work and stays claimed even when a later step fails.
        // Claims cover only what went through this Target, so a settings file copied in beforehand
        // isn't a duplicate and gets replaced below.
        if (!claimed_.insert(std::string(relative)).second)
            return base::fail(fmt::format("{} is in the archive twice.", base::shown_text(shown)));
        std::vector<std::string_view> parts;
        // Splits at each slash: "config/a/b.txt" becomes config, a and b.txt. A path without a
        // slash gives one part, since substr with npos takes all that is left, so the list is
        // never empty and back() below is valid.
        for (std::string_view rest = relative;;) {
            auto cut = rest.find('/');
            parts.push_back(rest.substr(0, cut));
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
        std::optional<platform::Folder> held;
        // The folder reached so far: the root until the first step down, then the one held.
        auto at = [&]() -> const platform::Folder& { return held ? *held : root_; };
        // Every part but the last is a folder. An existing one is reused, a missing one is made,
        // and anything else in its way stops the import.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            TORVANE_TRY_ASSIGN(auto info, at().entry(parts[i]));
            if (info.kind == platform::EntryKind::Missing) {
                TORVANE_TRY(at().make_folder(parts[i], 0755));
            } else if (info.kind != platform::EntryKind::Folder) {
                return base::fail(not_a_place(shown));
            }
            // The next folder is opened from the current one before emplace replaces the current
            // one; the other way round there would be no parent left to open from.
            TORVANE_TRY_ASSIGN(auto next, at().open_folder(parts[i]));
            held.emplace(std::move(next));
        }
        const std::string_view leaf = parts.back();
        TORVANE_TRY_ASSIGN(auto info, at().entry(leaf));
        if (info.kind == platform::EntryKind::Folder) return base::fail(not_a_place(shown));
        // A file or link already there (a settings file the new instance
        // took from the game home) is replaced; a link goes as a link.
        if (info.kind != platform::EntryKind::Missing) TORVANE_TRY(at().remove_tree(leaf));
        return at().create_file(leaf, 0644);
    }

    // The parent folder of a file about to be downloaded, made like the rest.
    base::Result<std::filesystem::path> parent_for(std::string_view relative, std::string_view shown) {
        // Going through create makes the folders, applies the same checks and claims the path, so
        // a download can't land on a file that an archive entry or an earlier download already
        // took.
        TORVANE_TRY_ASSIGN(auto fd, create(relative, shown));
        fd.reset();
        // For "mods/a.jar" the leaf is a.jar and the parent is the root's path plus mods; without
        // a slash the root itself is the parent.
        const auto slash = relative.rfind('/');
        const std::string leaf(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
        std::filesystem::path parent = root_.path();
        if (slash != std::string_view::npos) parent /= std::string(relative.substr(0, slash));
        // The placeholder goes again: the download lands by its own rename.
        TORVANE_TRY_ASSIGN(auto folder, platform::Folder::open(parent));
        TORVANE_TRY(folder.remove_tree(leaf));
        return parent;
    }

private:
    platform::Folder root_;
    // Relative paths taken so far, by unpacked entries and downloads alike, compared byte for
    // byte.
    std::set<std::string, std::less<>> claimed_;
};

// Where an entry of the archive lands, or nothing for one that is skipped.
base::Result<std::optional<Place>> entry_place(const ZipReader& archive, std::uint64_t i, bool mrpack, bool any_place,
                                               std::string& raw) {
    // raw keeps the name as the archive has it, for the callers' messages, even when a prefix is
    // cut off below.
    TORVANE_TRY_ASSIGN(raw, archive.name(i));
    std::string_view name = raw;
    // In an .mrpack only the two override folders hold files for the instance; the rest, the index
    // among them, is skipped. The numbers are the lengths of the prefixes, so
    // "overrides/config/a.txt" is judged as "config/a.txt".
    if (mrpack) {
        if (name.starts_with("overrides/")) name.remove_prefix(10);
        else if (name.starts_with("client-overrides/")) name.remove_prefix(17);
        else return std::optional<Place>();
    }
    auto place = archive_place(name, any_place);
    // An unsafe path is passed over like any place an instance doesn't keep: nothing lands outside the instance.
    if (place.verdict != PlaceVerdict::Keep) return std::optional<Place>();
    // Tested after the place, so a link in a part of the archive that is skipped anyway doesn't
    // stop the import.
    if (archive.is_link(i) || archive.is_special(i)) return base::fail(not_a_place(raw));
    return std::optional<Place>(std::move(place));
}

base::Error entry_too_large(std::string_view entry, std::uint64_t limit) {
    return base::Error(i18n::translate_with("{file} unpacks to more than {limit}: it isn't imported.",
                                            {{"file", base::shown_text(entry)}, {"limit", limit_text(limit)}}));
}

base::Error archive_too_large(const std::filesystem::path& file, std::uint64_t limit) {
    return base::Error(i18n::translate_with("{file} unpacks to more than {limit} in all: it isn't imported.",
                                            {{"file", file_label(file)}, {"limit", limit_text(limit)}}));
}

// The sizes the archive's directory gives, held to the limits before
// anything is written, so an honest bomb costs no disk at all.
base::Result<void> check_declared_sizes(const ZipReader& archive, bool mrpack, const Unpack& request) {
    std::uint64_t total = 0;
    std::string raw;
    for (std::uint64_t i = 0; i < archive.count(); ++i) {
        TORVANE_TRY_ASSIGN(auto place, entry_place(archive, i, mrpack, request.any_place, raw));
        // Skipped entries and those without a declared size don't count here; unpack_entries still
        // measures the latter as they inflate.
        const auto size = place ? archive.declared_size(i) : std::nullopt;
        if (!size) continue;
        if (*size > request.limits.entry) return base::fail(entry_too_large(raw, request.limits.entry));
        // The sum sticks at UINT64_MAX instead of wrapping round to a small number that would pass
        // the limit. Reaching a limit exactly is allowed.
        total = *size > UINT64_MAX - total ? UINT64_MAX : total + *size;
        if (total > request.limits.unpacked) return base::fail(archive_too_large(request.file, request.limits.unpacked));
    }
    return {};
}

// Writes the kept entries in archive order and holds the real byte counts to the limits that the
// declared sizes have already met. The caller owns the Target, so its claims last into the
// downloads that follow.
base::Result<void> unpack_entries(const ZipReader& archive, bool mrpack, const Unpack& request, Target& target,
                                      const std::filesystem::path& folder) {
    TORVANE_TRY(check_declared_sizes(archive, mrpack, request));
    const std::uint64_t count = archive.count();
    std::uint64_t total = 0;
    const std::uint64_t cap = request.limits.unpacked;
    std::string raw;
    for (std::uint64_t i = 0; i < count; ++i) {
        TORVANE_TRY_ASSIGN(auto found, entry_place(archive, i, mrpack, request.any_place, raw));
        if (!found) continue;
        const Place& place = *found;
        TORVANE_TRY_ASSIGN(auto fd, target.create(place.relative, raw));
        const auto path = folder / place.relative;
        // An entry that inflates past what the directory says is stopped
        // there: the directory's sizes were held to the limits already.
        const auto declared = archive.declared_size(i);
        // What the total limit still leaves, without wrapping below zero. The smallest of the
        // three bounds then wins: with 8 GiB in all, 1 GiB for an entry and a declared size of 100
        // bytes, the first entry may give 100 bytes.
        const std::uint64_t remaining = total >= cap ? 0 : cap - total;
        const std::uint64_t allowed = std::min({remaining, request.limits.entry, declared.value_or(UINT64_MAX)});
        // This file is gathered in memory instead of being written as it comes, because the line
        // to drop may be split across two parts.
        const bool extras = place.relative == "torvane-extras.txt";
        std::string held;
        // One byte more than allowed is asked for, so an entry that ends exactly at the bound can
        // be told from one that goes on: with 100 allowed, a count of 101 shows the overrun.
        auto copied = archive.stream(i, allowed + 1, [&](std::string_view part) -> base::Result<void> {
            if (extras) {
                held.append(part);
                return {};
            }
            return platform::write_all(fd.get(), part, path);
        });
        if (!copied)
            return base::fail(fmt::format("{}: {}", base::display(path), copied.error().message()));
        total = *copied > UINT64_MAX - total ? UINT64_MAX : total + *copied;
        // The messages go from the narrowest cause to the broadest: a wrong declared size, then
        // the limit for one entry, then the limit for the whole import.
        if (*copied > allowed) {
            if (declared && *copied > *declared)
                return base::fail(i18n::translate_with("{file} holds more than the archive says: {pack} isn't imported.",
                                                       {{"file", base::shown_text(raw)}, {"pack", file_label(request.file)}}));
            if (*copied > request.limits.entry) return base::fail(entry_too_large(raw, request.limits.entry));
            return base::fail(archive_too_large(request.file, cap));
        }
        if (extras) TORVANE_TRY(platform::write_all(fd.get(), without_splitscreen(held), path));
        // The fraction follows the position in the archive, skipped entries included, but only
        // kept entries report it, so it can jump and can end below 1.
        if (request.progress)
            request.progress(fmt::format("Copying {}", base::lossy_text(place.relative)),
                             static_cast<float>(i + 1) / static_cast<float>(count));
    }
    return {};
}

// Fetches the listed files one after another; an index without a files array has nothing to fetch
// and succeeds. Unlike an archive entry, a listed path that isn't kept stops the import instead of
// being passed over.
base::Result<void> download_files(const json::Value& index, const Unpack& request, Target& target) {
    const json::Value* files = member(index, "files");
    if (!files || !files->is_array()) return {};
    for (const auto& element : *files->as_array()) {
        // Only the exact value "unsupported" leaves a file out; one without an env is fetched.
        if (text_or_empty(member(member(element, "env"), "client")) == "unsupported") continue;
        const std::string path = text_or_empty(member(element, "path"));
        auto place = archive_place(path, request.any_place);
        if (place.verdict != PlaceVerdict::Keep) return base::fail(not_a_place(path));
        content::ModrinthFile file;
        const json::Value* downloads = member(element, "downloads");
        // The first address is the one used, and the others aren't tried.
        if (downloads && downloads->is_array() && !downloads->as_array()->empty())
            file.url = text_or_empty(&downloads->as_array()->front());
        const auto slash = place.relative.rfind('/');
        file.filename = slash == std::string::npos ? place.relative : place.relative.substr(slash + 1);
        // Size and hashes go along to the download when the index gives them in the right type;
        // this loop doesn't compare them itself.
        if (const json::Value* size = member(element, "fileSize"); size && size->as_u64()) file.size = *size->as_u64();
        const json::Value* hashes = member(element, "hashes");
        file.sha512 = lower_text_member(member(hashes, "sha512"));
        file.sha1 = lower_text_member(member(hashes, "sha1"));
        auto parent = target.parent_for(place.relative, path);
        if (!parent) return base::fail(parent.error());
        auto fetched = request.download(file, *parent, request.progress.labelled(file.filename));
        if (!fetched) return base::fail(fmt::format("{}: {}", base::shown_text(path), fetched.error().message()));
    }
    return {};
}

}  // namespace

// Works line by line and leaves the kept lines byte for byte as they were: "a:1", "splitscreen:x"
// and "b:2" become "a:1" and "b:2". The key is trimmed before it is compared, so blanks around it
// don't save the line, while a line without a colon is kept.
std::string without_splitscreen(std::string_view extras) {
    std::string out;
    for (std::string_view rest = extras; !rest.empty();) {
        auto end = rest.find('\n');
        // end + 1 takes the newline into the line. As rest isn't empty, the line has at least one
        // byte, so the loop moves on each time.
        std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        std::string_view key = line.substr(0, line.find(':'));
        if (line.find(':') != std::string_view::npos && base::unicode::trim(key) == "splitscreen") continue;
        out.append(line);
    }
    return out;
}

// The extension decides first, and the content only where the extension leaves the question open.
// A .gz, .tgz or .exe is answered by name alone, without being opened, while an unknown extension
// gets the game build test as its last chance.
base::Result<ImportKind> import_dropped_file(const std::filesystem::path& file, const GameBuildTest& is_game_build) {
    const std::string ext = extension_of(file);
    if (ext == "gz" || ext == "tgz" || ext == "exe") return ImportKind::GameBuild;
    if (ext == "tvshader") return ImportKind::ShaderPack;
    if (ext == "mrpack") {
        TORVANE_TRY_ASSIGN(auto index, open_mrpack_index(file));
        const json::Value* deps = member(index, "dependencies");
        // One dependency besides minecraft, such as fabric-loader, makes it a Java pack; a pack
        // that names just minecraft, or no dependencies at all, is a shared instance.
        if (deps && deps->is_object())
            for (const auto& [key, value] : *deps->as_object())
                if (key != "minecraft") return ImportKind::JavaModpack;
        return ImportKind::InstanceArchive;
    }
    if (ext == "zip") return classify_zip(file, is_game_build);
    if (is_game_build && is_game_build(file)) return ImportKind::GameBuild;
    return base::fail(fmt::format("{} can't be imported: drop a .mrpack, a .zip, a .tvshader or a Torvane game build.",
                                      file_label(file)));
}

// The shape of the JSON isn't checked here: a value that parses but isn't an object is a success,
// and the member lookups then find nothing in it.
base::Result<json::Value> read_mrpack_index(const ZipReader& archive, std::uint64_t cap) {
    auto at = archive.find(mrpack_index_name);
    if (!at || !archive.opens(*at)) return base::fail(fmt::format("It has no {}: not a .mrpack.", mrpack_index_name));
    // A damaged index is named by the reader's own words, not taken for a missing one.
    auto bytes = archive.read(*at, cap);
    if (!bytes) return base::fail(bytes.error().message());
    auto parsed = json::parse_bytes(*bytes);
    if (!parsed) return base::fail(fmt::format("{}: {}", mrpack_index_name, parsed.error().text()));
    return std::move(*parsed);
}

base::Result<json::Value> open_mrpack_index(const std::filesystem::path& file, std::uint64_t cap) {
    TORVANE_TRY_ASSIGN(auto archive, ZipReader::open(file));
    return read_mrpack_index(archive, cap);
}

// Accepts a Minecraft version and at most one known loader. From minecraft "1.20.1" and
// fabric-loader "0.15.7" it gives that version with a Fabric loader at 0.15.7.
base::Result<MrpackDependencies> read_mrpack_dependencies(const json::Value& index) {
    const json::Value* deps = member(index, "dependencies");
    const json::Value* minecraft = member(deps, "minecraft");
    if (!minecraft || !minecraft->is_string()) return base::fail("The pack doesn't name its Minecraft version.");
    MrpackDependencies out{*minecraft->as_string(), std::nullopt};
    // deps can be dereferenced here: minecraft was found through it, so it is an object.
    for (const auto& [key, value] : *deps->as_object()) {
        if (key == "minecraft") continue;
        auto known = std::ranges::find(mrpack_loader_keys, std::string_view(key),
                                       &std::pair<std::string_view, LoaderKind>::first);
        // An unknown dependency is an error, because the instance would otherwise be made without
        // something the pack says it needs.
        if (known == std::end(mrpack_loader_keys))
            return base::fail(fmt::format("The pack needs {}, which Torvane can't install.", key));
        if (out.loader) return base::fail("The pack names more than one mod loader.");
        if (!value.is_string()) return base::fail(fmt::format("The pack's {} has no version.", key));
        out.loader = instances::Loader{known->second, *value.as_string()};
    }
    return out;
}

base::Result<ListedInstance> unpack_instance_archive(const Unpack& request) {
    TORVANE_TRY_ASSIGN(auto archive, ZipReader::open(request.file));
    // The index entry alone makes an archive an .mrpack here, whatever the file's extension; that
    // turns on both the override prefixes and the downloads.
    const bool mrpack = archive.find(mrpack_index_name).has_value();
    json::Value index;
    if (mrpack) TORVANE_TRY_ASSIGN(index, read_mrpack_index(archive, request.limits.index));
    // The variable doesn't get in the way of the namespace of the same name, because lookup of a
    // name before :: ignores variables.
    std::string base = base::lossy_text(request.file.stem().string());
    if (base.empty()) base = "Imported";
    // Without an .mrpack index was never filled, so the name from the file stays. A pack name of
    // nothing but blanks counts as none.
    if (const json::Value* name = member(index, "name"); name && name->is_string()) {
        auto trimmed = base::unicode::trim(*name->as_string());
        if (!trimmed.empty()) base = std::string(trimmed);
    }
    // Number 1 is the bare name, so the default of 19 candidates runs from "Pack" through "Pack
    // (2)" to "Pack (19)".
    auto candidate = [&](int n) { return n == 1 ? base : fmt::format("{} ({})", base, n); };
    const auto not_made = [&] { return base::fail(fmt::format("Could not make an instance called {}.", base::shown_text(base))); };
    // The first name free now, so an import that can't be named stops before it unpacks.
    const auto listed = instances::reported(instances::list_instances(request.roots));
    int first = 1;
    while (first <= request.limits.candidates && instances::named(listed, candidate(first))) ++first;
    if (first > request.limits.candidates) return not_made();

    TORVANE_TRY_ASSIGN(auto staged, instances::stage_instance(request.roots, candidate(first)));
    const std::filesystem::path folder = staged.path();
    // Both steps share one Target, which lives only as long as this call, so it is gone before the
    // staged folder is placed.
    auto fill = [&]() -> base::Result<void> {
        // The game home's settings go in first, so that the archive's own copies replace them and
        // not the reverse.
        if (request.game_settings) TORVANE_TRY(instances::copy_game_settings_files(request.roots.game_home, folder));
        TORVANE_TRY_ASSIGN(auto root, platform::Folder::open(folder));
        Target target(std::move(root));
        TORVANE_TRY(unpack_entries(archive, mrpack, request, target, folder));
        if (mrpack) TORVANE_TRY(download_files(index, request, target));
        return {};
    };
    TORVANE_TRY(fill());
    // Names can be taken meanwhile: the next one is tried, as when the import began.
    std::optional<std::string> created;
    // make refers to staged, the request and created instead of copying them, so they must outlive
    // the loop. With pending empty, a try is over once the folder is placed.
    MakeInstance make{request.roots, staged, request.record, created, {}};
    // Begins at the name found free earlier. Each try uses the same filled folder, so a name lost
    // to another instance costs no second unpacking.
    for (int n = first; n <= request.limits.candidates; ++n) {
        auto made = mrpack_make_instance(make, candidate(n));
        // Placed but not recorded: the folder is an instance now, and its failure is the answer.
        if (made || staged.placed()) return made;
    }
    return not_made();
}

base::Result<ListedInstance> mrpack_make_instance(MakeInstance& context, std::string_view name) {
    auto made = instances::place_instance(context.roots, context.staged, name, context.record);
    if (!made) return made;
    context.created = made->name;
    if (!context.pending) return made;
    // The edit goes by the id of the instance just placed, not by the name that was asked for.
    return instances::edit_instance(context.roots, made->id, context.pending);
}

// Classifies the file again instead of relying on the caller, so a Java modpack or a resource pack
// is refused before a folder is staged.
base::Result<ListedInstance> import_instance_archive(const instances::Roots& roots,
                                                         const std::filesystem::path& file, const base::Progress& progress,
                                                         const ImportServices& services) {
    TORVANE_TRY_ASSIGN(auto kind, import_dropped_file(file, services.is_game_build));
    if (kind != ImportKind::InstanceArchive)
        return base::fail(fmt::format("{} is not a shared instance.", file_label(file)));
    // Designated initializers must follow the order of Unpack's fields. The record is left empty,
    // with no Java version or loader in it.
    return unpack_instance_archive({
        .file = file,
        .progress = progress,
        .roots = roots,
        .record = {},
        .game_settings = true,
        .any_place = false,
        .download = services.download,
        .limits = services.limits,
    });
}

base::Result<ListedInstance> import_mrpack_as_java_instance(const instances::Roots& roots,
                                                                const std::filesystem::path& file,
                                                                const base::Progress& progress,
                                                                const ImportServices& services) {
    // Dependencies and version are settled before anything is staged, so an unknown loader, a
    // second loader or a version that can't be resolved costs no unpacking. The index is read
    // again while unpacking, for its name and its files.
    TORVANE_TRY_ASSIGN(auto index, open_mrpack_index(file, services.limits.index));
    TORVANE_TRY_ASSIGN(auto deps, read_mrpack_dependencies(index));
    TORVANE_TRY_ASSIGN(auto manifest,
                       minecraft_versions::fetch_version_manifest(roots.launcher_home / "minecraft", services.fetch));
    TORVANE_TRY_ASSIGN(auto version, minecraft_versions::resolve_minecraft_version(manifest, deps.minecraft));
    instances::NewRecord record;
    record.java = instances::JavaGame{};
    // The id from the manifest is recorded, not the pack's own text.
    record.java->minecraft = version.get().id;
    record.java->loader = deps.loader;
    // A Java instance starts without the game home's settings. any_place reaches archive_place for
    // override entries and listed downloads alike, so both are judged by the same rule.
    return unpack_instance_archive({
        .file = file,
        .progress = progress,
        .roots = roots,
        .record = std::move(record),
        .game_settings = false,
        .any_place = true,
        .download = services.download,
        .limits = services.limits,
    });
}

}  // namespace imports
