/*
 * Builds the archive of an instance in two steps: deciding what goes in, then writing it. Settings
 * files, the pack, mod and config folders and the chosen worlds become a list of ExportFile. For
 * an .mrpack, files matched by a PackDownload leave that list and are named in the index instead,
 * and the rest go under "overrides/". Each level.dat below a folder passes through
 * shared_level_dat. Callers get the downloads from mrpack_download_entries beforehand and pass
 * them in the request.
 */
#include "export/export.hpp"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "content/fit.hpp"
#include "content/installed.hpp"
#include "import/import.hpp"
#include "import/places.hpp"
#include "json/codec.hpp"
#include "platform/archive_out.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/random.hpp"
#include "platform/walk.hpp"
#include "platform/zip_library.hpp"
#include "run_context/folders.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"
#include "worlds/world_rows.hpp"

namespace exports {
namespace {

namespace fs = std::filesystem;

// 67,108,864 bytes, the limit for a level.dat once inflated. The packed file is read with a limit
// four times as high.
constexpr std::uint64_t level_dat_cap = 64ull << 20;
// Installed packs are never larger than a download may be.
constexpr std::uint64_t download_cap = 1ull << 30;

// Works byte by byte, which leaves UTF-8 intact because the replaced characters are all ASCII.
// "A/B: C?" becomes "A-B- C-".
std::string safe_name(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '-';
    return out;
}

// A link counts as taken. A path that can't be examined counts as free.
bool taken(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

// The longest start of `text` of at most `most` bytes that ends between two characters.
std::string_view cut_to(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text;
    // Steps back over UTF-8 continuation bytes. "aé" is three bytes (61 C3 A9); cut to two, it
    // would end inside the é, so `end` moves from 2 to 1 and leaves "a".
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool is_link(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::Link;
}

// Resolves links on both sides and then compares whole path components, so /games/one2 isn't
// inside /games/one although the text starts the same. The root counts as inside itself, and a
// path that can't be resolved counts as outside.
bool inside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    const auto base = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const auto real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto [end, _] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return end == base.end();
}

json::Value text_or_null(const std::optional<std::string>& text) { return text ? json::Value(*text) : json::Value(nullptr); }

// An entry deflated at level 6 from `source`, which is freed on a failure.
base::Result<void> add_entry(const platform::zip::ArchiveOut& out, const std::string& name, zip_source_t* source) {
    const auto& api = out.api();
    if (!source) return base::fail(api.strerror(out.zip()));
    // libzip owns the source only once this succeeds, hence the source_free below. Without an
    // overwrite flag, a name already in the archive is an error here.
    const zip_int64_t index = api.file_add(out.zip(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        api.source_free(source);
        return base::fail(api.strerror(out.zip()));
    }
    // The archive owns the source by now, so a failure here must not free it.
    if (api.set_file_compression(out.zip(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0)
        return base::fail(api.strerror(out.zip()));
    return {};
}

// What an export of an earlier launcher, killed, left beside `file`:
// ".{file}.{12 hex digits}.part", or libzip's temporary of that.
bool earlier_part_of(std::string_view name, const std::string& file) {
    // For "pack.mrpack" the head is ".pack.mrpack.", 13 bytes. The 17 more are 12 hex digits and
    // ".part", so names shorter than 30 bytes are ruled out before the substr calls.
    const std::string head = "." + file + ".";
    if (!name.starts_with(head) || name.size() < head.size() + 17) return false;
    const std::string_view rest = name.substr(head.size());
    if (!std::ranges::all_of(rest.substr(0, 12), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }) ||
        rest.substr(12, 5) != ".part")
        return false;
    const std::string_view part = name.substr(0, head.size() + 17);
    return name.size() == part.size() || platform::zip::is_zip_temporary_of(name, part);
}

}  // namespace

base::Result<void> check_destination(const fs::path& destination, bool replace) {
    if (replace) return {};
    // An early refusal, before anything is written. export_instance also hands `replace` to the
    // final step, as a file may turn up in the meantime.
    auto info = platform::entry_info(destination);
    // A folder there can't be replaced anyway: the final rename names it.
    if (info && info->kind != platform::EntryKind::Missing && info->kind != platform::EntryKind::Folder)
        return base::fail(fmt::format("{} exists: pass --force to replace it", base::display(destination)));
    return {};
}

fs::path export_file_path(const fs::path& folder, std::string_view name, Format format) {
    const std::string_view ext = format == Format::Zip ? "zip" : "mrpack";
    const std::string safe = safe_name(name);
    // The name and the temporaries beside it, ".{name}.{12 hex}.part" and the
    // zip library's "{that}.XXXXXX", must all fit a file name: a long instance
    // name is cut between two characters.
    constexpr std::size_t part_room = 19 + 7;
    // The 19 is two dots, 12 digits and ".part"; the 7 is a dot and six characters. With names of
    // up to 255 bytes, ".mrpack" leaves 255 - 26 - 7 = 222 bytes for the instance name, and "
    // (2).mrpack" leaves 218. The room is worked out again for each number, since the tail grows.
    const std::size_t longest = platform::longest_name(folder);
    for (std::uint64_t n = 1;; ++n) {
        const std::string tail = n == 1 ? fmt::format(".{}", ext) : fmt::format(" ({}).{}", n, ext);
        const std::size_t room = longest > part_room + tail.size() ? longest - part_room - tail.size() : 0;
        auto candidate = folder / (std::string(cut_to(safe, room)) + tail);
        if (!taken(candidate)) return candidate;
    }
}

// An entry recorded with another kind of checksum is given up before `files` is asked. A failed
// listing also gives nothing, so the caller can't tell it from a version without the file.
std::optional<content::ModrinthFile> find_modrinth_file(
    const installed::Entry& entry,
    const std::function<base::Result<std::vector<content::ModrinthFile>>(std::string_view version)>& files) {
    constexpr std::string_view prefix = "SHA-512:";
    if (!entry.checksum.starts_with(prefix)) return std::nullopt;
    auto listed = files(entry.version);
    if (!listed) return std::nullopt;
    const std::string_view wanted = std::string_view(entry.checksum).substr(prefix.size());
    for (auto& file : *listed)
        if (file.sha512 && *file.sha512 == wanted) return std::move(file);
    return std::nullopt;
}

// A pack is listed only when three hashes agree: the recorded one, that of the file on disk and
// that of the file Modrinth offers. A pack edited since its installation fails the first
// comparison and is passed over without an error. export_instance then carries it as an ordinary
// file, as nothing drops it from the list.
std::vector<PackDownload> matching_modrinth_downloads(const fs::path& instance, std::span<const installed::Entry> entries,
                                                      const ModrinthResolver& lookup) {
    std::vector<PackDownload> out;
    for (const auto& entry : entries) {
        if (entry.source != shared_enums::SourceId::Modrinth || entry.kind != installed::Kind::ResourcePack) continue;
        auto bytes = platform::read_bytes(instance / entry.file, download_cap);
        if (!bytes) continue;
        const std::string sha512 = platform::digest::hex_of(platform::digest::Algorithm::sha512, *bytes);
        if (entry.checksum != "SHA-512:" + sha512) continue;
        auto file = lookup(entry);
        // The SHA-1 is required too, because the index gives both hashes for each file.
        if (!file || !file->sha512 || *file->sha512 != sha512 || !file->sha1) continue;
        // The path is the installed entry's own, relative to the instance. drop_downloaded_files
        // later compares it as text with the archive paths.
        out.push_back({entry.file, file->url, file->sha512, file->sha1, file->size});
    }
    return out;
}

std::vector<PackDownload> mrpack_download_entries(const fs::path& instance, const ModrinthResolver& resolver) {
    // The empty callback discards the reader's messages.
    const auto entries = content::read_installed_entries(instance, [](std::string_view) {});
    return matching_modrinth_downloads(instance, entries, resolver);
}

void drop_downloaded_files(std::vector<ExportFile>& files, std::span<const PackDownload> downloads) {
    // The match is on exact text, so a download must be spelt like a collected path, with forward
    // slashes: "resourcepacks/a.zip".
    std::erase_if(files, [&](const ExportFile& f) {
        return std::ranges::any_of(downloads, [&](const PackDownload& d) { return d.path == f.archive_path; });
    });
}

json::Array mrpack_file_entries(std::span<const PackDownload> downloads) {
    json::Array listed;
    for (const auto& f : downloads) {
        json::Object hashes;
        // A missing hash is written as null and keeps its key. Downloads from
        // matching_modrinth_downloads have both.
        hashes.emplace_back("sha1", text_or_null(f.sha1));
        hashes.emplace_back("sha512", text_or_null(f.sha512));
        json::Object env;
        env.emplace_back("client", "required");
        env.emplace_back("server", "unsupported");
        json::Object o;
        o.emplace_back("path", f.path);
        o.emplace_back("hashes", json::Value(std::move(hashes)));
        o.emplace_back("env", json::Value(std::move(env)));
        o.emplace_back("downloads", json::Value(json::Array{json::Value(f.url)}));
        o.emplace_back("fileSize", f.size);
        listed.emplace_back(std::move(o));
    }
    return listed;
}

namespace {

// Each folder reached from its parent's descriptor and never through a link,
// so nothing outside the instance goes into an archive.
void collect_from(const fs::path& instance, const platform::Folder& folder, std::span<const std::string_view> skipped,
                  std::vector<ExportFile>& files) {
    auto names = folder.names();
    if (!names) return;
    // Sorted, so the order in the archive doesn't depend on how the file system lists names.
    std::ranges::sort(*names);
    for (const auto& name : *names) {
        // Names with a leading dot are left out at every depth, but `skipped` applies to the top
        // folder only, as the recursion passes an empty list. A world's own "stats" stays out,
        // while a "stats" folder deeper inside goes in.
        if (name.starts_with('.') || std::ranges::find(skipped, name) != skipped.end()) continue;
        auto info = folder.entry(name);
        if (!info) continue;
        // Links and special files match neither branch and are left out silently, as is a folder
        // that can't be opened.
        if (info->kind == platform::EntryKind::Folder) {
            if (auto inner = folder.open_folder(name)) collect_from(instance, *inner, {}, files);
        } else if (info->kind == platform::EntryKind::File) {
            const fs::path path = folder.path() / name;
            // For the instance /i, the file /i/config/a.toml gets the archive path
            // "config/a.toml".
            files.push_back({path.lexically_relative(instance).generic_string(), path});
        }
    }
}

}  // namespace

void collect_export_files(const fs::path& instance, const fs::path& folder, std::span<const std::string_view> skipped,
                          std::vector<ExportFile>& files) {
    // The folder itself may not be a link either, nor lie outside through one above it.
    if (!inside(instance, folder)) return;
    auto opened = platform::Folder::open(folder);
    // A folder that doesn't exist adds nothing and is no error, so callers can name folders an
    // instance may not have.
    if (opened) collect_from(instance, *opened, skipped, files);
}

json::Value mrpack_index(std::string_view name, const std::vector<PackDownload>& files,
                         const std::optional<instances::JavaGame>& java) {
    json::Array listed = mrpack_file_entries(files);
    json::Object deps;
    deps.emplace_back("minecraft", java ? java->minecraft : std::string(run_context::game_minecraft_version));
    if (java && java->loader) {
        // Looks the table up backwards, from the loader kind to its key. A kind without a key is
        // left out of the dependencies, and the Minecraft version stands alone.
        const auto key = std::ranges::find(imports::mrpack_loader_keys, java->loader->kind,
                                           &std::pair<std::string_view, shared_enums::LoaderKind>::second);
        if (key != std::end(imports::mrpack_loader_keys)) deps.emplace_back(std::string(key->first), java->loader->version);
    }
    json::Object index;
    index.emplace_back("formatVersion", 1);
    index.emplace_back("game", "minecraft");
    index.emplace_back("versionId", "1");
    index.emplace_back("name", std::string(name));
    index.emplace_back("summary", fmt::format("{}, exported from Torvane.", name));
    index.emplace_back("files", json::Value(std::move(listed)));
    index.emplace_back("dependencies", json::Value(std::move(deps)));
    return json::Value(std::move(index));
}

// Takes the UUID out of Data/Player and packs the result again. A level.dat without that entry, or
// without a Player, is still written anew, so its bytes may differ from the file on disk. Only a
// failure to write or pack the data can be an error; unreadable input is handed back as it came.
base::Result<std::string> shared_level_dat(std::string bytes) {
    auto inflated = world::gzip_inflate(bytes, level_dat_cap);
    if (!inflated) return bytes;
    auto read = nbt::nbt_read(*inflated, {.byte_limit = level_dat_cap, .node_limit = 1'000'000, .depth_limit = 512});
    if (!read) return bytes;
    if (auto* data = nbt::nbt_compound_get(read->root.tag, "Data"); data && data->get<nbt::Compound>())
        if (auto* player = nbt::nbt_compound_get(*data, "Player"); player)
            if (auto* compound = player->get<nbt::Compound>()) {
                // The compound's keys are Java strings, so the name is converted before the
                // search.
                auto at = compound->find(nbt::java_string_from_text("UUID"));
                if (at != compound->end()) compound->erase(at);
            }
    auto written = nbt::nbt_write(read->root);
    if (!written) return base::fail(written.error().display());
    return world::gzip_deflate(*written, 6);
}

base::Result<ExportSummary> export_instance(const ExportRequest& r) {
    std::vector<ExportFile> files;
    // Settings files are taken only as plain files: a link in their place is passed over.
    for (auto name : imports::shared_settings_files) {
        auto info = platform::entry_info(r.instance / name);
        if (info && info->kind == platform::EntryKind::File) files.push_back({std::string(name), r.instance / name});
    }
    for (std::string_view folder : {"resourcepacks", "shaderpacks", "torvane-mods", "config"})
        collect_export_files(r.instance, r.instance / folder, {}, files);
    // A Java instance's loader reads its mods there; a Java import takes them back.
    if (r.java) collect_export_files(r.instance, r.instance / "mods", {}, files);
    // Views into the request's own strings, good only while `r` lives. The summary gets copies at
    // the end.
    std::vector<std::string_view> exported;
    for (const auto& world : r.worlds) {
        // Named twice, it still goes in once: an archive holds each name once.
        if (std::ranges::find(exported, world) != exported.end()) continue;
        exported.push_back(world);
        const fs::path folder = r.instance / "saves" / world;
        // Keeps the world to a single folder directly under saves. A name such as "../other" is
        // refused with the "has no world" text.
        const bool named_plainly =
            world.find_first_of("/\\") == std::string::npos && world != "." && world != ".." && !world.empty();
        // Tested before level.dat, because a linked world could have one behind the link and would
        // pass the next check.
        if (named_plainly && is_link(folder)) return base::fail(worlds::linked_world_error(folder));
        auto level = platform::entry_info(folder / "level.dat");
        if (!named_plainly || !level || level->kind != platform::EntryKind::File)
            return base::fail(fmt::format("{} has no world {}.", base::shown_text(r.name), base::shown_text(world)));
        // Through a link above it (the saves folder itself) the collection takes nothing, and the summary would
        // still name the world.
        if (!inside(r.instance, folder))
            return base::fail(fmt::format(
                "{} is reached through a link to a folder elsewhere: an export takes only what is inside {}",
                base::display(folder), base::display(r.instance)));
        collect_export_files(r.instance, folder, world_skipped, files);
    }
    // A .zip has no index to list downloads in, so they are ignored and the packs go in as files.
    const std::vector<PackDownload> downloads = r.format == Format::Mrpack ? r.downloads : std::vector<PackDownload>{};
    drop_downloaded_files(files, downloads);
    // Counts both lists: an .mrpack whose only content is downloads is still worth writing.
    if (files.empty() && downloads.empty())
        return base::fail(fmt::format("{} has nothing to share yet: no settings, packs, mods or worlds.", r.name));
    // Comes before the parent folder is made and earlier temporaries are swept, so a refusal
    // changes nothing on disk.
    TORVANE_TRY(check_destination(r.destination, r.replace));
    const fs::path parent = r.destination.parent_path();
    // A bare file name such as "pack.zip" has an empty parent. There is no folder to make then,
    // and the sweep looks in "." instead.
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) return base::fail(base::path_error_text(parent, ec.value()));
    }
    platform::zip::sweep_abandoned_parts(parent.empty() ? fs::path(".") : parent, [&](std::string_view name) {
        return earlier_part_of(name, r.destination.filename().string());
    });
    // The temporary's name is the destination's with the extension "part".
    const std::string part = r.destination.stem().string() + ".part";
    // A lambda, so every failure while writing comes out at one place and gets the instance's name
    // put before it.
    auto write = [&]() -> base::Result<void> {
        TORVANE_TRY_ASSIGN(auto out, platform::zip::ArchiveOut::create(r.destination, part));
        const auto& api = out.api();
        // libzip is given bare pointers and told not to free them (the 0), so the texts must last
        // until finish returns. Each string sits behind a unique_ptr because a growing vector
        // would move the strings, and the characters of a short one move with it.
        std::vector<std::unique_ptr<std::string>> held;  // buffers libzip reads at close
        std::string prefix;
        if (r.format == Format::Mrpack) {
            held.push_back(std::make_unique<std::string>(json::to_string_pretty(mrpack_index(r.name, downloads, r.java))));
            TORVANE_TRY(add_entry(out, "modrinth.index.json",
                                  api.source_buffer(out.zip(), held.back()->data(), held.back()->size(), 0)));
            prefix = "overrides/";
        }
        for (const auto& file : files) {
            // Matches at any depth below a folder, as in "saves/World/level.dat". Other files that
            // happen to have this name come through shared_level_dat unchanged if they aren't gzip
            // or NBT.
            if (file.archive_path.ends_with("/level.dat")) {
                auto bytes = platform::read_bytes(file.source, level_dat_cap * 4);
                if (!bytes) return base::fail(fmt::format("{}: {}", base::display(file.source), bytes.error().message()));
                TORVANE_TRY_ASSIGN(auto shared, shared_level_dat(std::move(*bytes)));
                held.push_back(std::make_unique<std::string>(std::move(shared)));
                TORVANE_TRY(add_entry(out, prefix + file.archive_path,
                                      api.source_buffer(out.zip(), held.back()->data(), held.back()->size(), 0)));
            } else {
                // Read as the archive is written, one file at a time.
                TORVANE_TRY(add_entry(out, prefix + file.archive_path, api.source_file(out.zip(), file.source.c_str(), 0, -1)));
            }
        }
        // The sources are read only now, so a file that has vanished since it was collected shows
        // up as an error here.
        return out.finish(r.progress, r.replace);
    };
    if (auto written = write(); !written) {
        // Cancelling keeps its own error kind, so a caller can tell a stop from a failure.
        if (written.error().kind() == base::ErrorKind::Cancelled)
            return base::fail(base::ErrorKind::Cancelled,
                              fmt::format("Stopped: {} was not exported, and nothing of it is left.", base::shown_text(r.name)));
        return base::fail(fmt::format("Could not export {}: {}", r.name, written.error().message()));
    }
    std::vector<std::string> worlds(exported.begin(), exported.end());
    // `files` was trimmed above, so the counts don't overlap: ten collected files of which three
    // are downloads give 7 copied and 3 linked. The index itself isn't counted.
    return ExportSummary{r.destination, std::move(worlds), files.size(), downloads.size()};
}

}  // namespace exports
