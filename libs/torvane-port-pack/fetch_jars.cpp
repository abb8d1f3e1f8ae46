/*
 * Walks the selected records in order and settles each jar by the first source that offers it:
 * already read or in place, copied from the instance, or downloaded. fetch_jars drives the work:
 * it reads pack.json and the Modrinth cache, indexes the instance once, collects the outcomes, and
 * only then fetches the loader jar and writes fetch.json. Trouble with a single jar becomes an
 * outcome instead of ending the run. The loader jar has no outcome and is reported through
 * messages alone.
 */
#include "torvane-port-pack/fetch_jars.hpp"

#include <atomic>
#include <limits>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "platform/path_steps.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "torvane-port-pack/download.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/modpack.hpp"
#include "torvane-port-pack/modrinth.hpp"
#include "torvane-port-pack/pack.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack::fetch {
namespace {

constexpr std::string_view loader_fallback = "(structures keep only vanilla biome tags)";

std::atomic<std::uint64_t> copy_counter{0};

// Case matters and only the last extension counts: "a.JAR" and "a.jar.disabled" are both left out.
bool has_jar_extension(const fs::path& path) { return path.extension() == ".jar"; }

std::optional<std::uint64_t> whole_number(const json::Value* value) {
    if (!value) return std::nullopt;
    if (const auto* u = value->as_u64()) return *u;
    if (const auto* i = value->as_i64(); i && *i >= 0) return static_cast<std::uint64_t>(*i);
    return std::nullopt;
}

bool same_digest(std::string_view a, std::string_view b) { return base::ascii_iequal(a, b); }

bool is_ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// by_sha1 is searched by exact text, so a digest the pack writes in capitals is lowered before the
// lookup.
std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool is_plain_file_name(std::string_view name) {
    // The length 3 is given because the NUL would otherwise end the literal early and drop out of
    // the search.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("\\:\0", 3)) == name.npos;
}

// A regular file that opens; a pack file without a digest asks no more of the jar there.
bool readable_file(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    return platform::open_file(path, platform::Access::Read, {.no_wait = true}).has_value();
}

// Through a part file beside the destination, so a failed copy leaves the old jar.
base::Result<void> copy_jar(const fs::path& source, const fs::path& dest) {
    const fs::path part = dest.parent_path() / fmt::format(".torvane-copy-{}-{}.part", platform::own_pid(),
                                                           copy_counter.fetch_add(1));
    std::error_code error;
    fs::copy_file(source, part, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(part, dest, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return base::fail(fmt::format("{}: {}", base::display(source), error.message()));
    }
    return {};
}

// Empty for the outcomes where the jar is in place, copied or downloaded; fetch_jars prints no
// closing line for those.
std::string_view label_of(How how) {
    switch (how) {
        case How::failed: return "failed";
        case How::needs_key: return "CurseForge downloads coming soon";
        case How::not_found: return "not found";
        default: return {};
    }
}

// Reports trouble through say and returns nothing, so a missing loader jar can't stop the run. The
// digest is asked for first, because the jar is checked against it before it reaches its place.
void fetch_loader(const fs::path& port, const Pack& pack, const Web& web, const Places& places, const Say& say) {
    if (pack.loader != "neoforge" || pack.loader_version.empty()) return;
    if (!is_neoforge_version(pack.loader_version)) {
        say(fmt::format("loader: {} is not a NeoForge version {}", quoted_text(pack.loader_version), loader_fallback));
        return;
    }
    const auto jar = neoforge_loader_jar(port, pack.loader, pack.loader_version, places.neoforge_maven);
    if (!jar) return;
    std::error_code error;
    // symlink_status doesn't follow links, so even a link with a missing target counts as present
    // and isn't replaced.
    if (fs::exists(fs::symlink_status(jar->dest, error))) return;
    std::optional<std::string> want;
    // Maven writes "{digest}" or "{digest}  {name}": the first word is the digest.
    WebRequest request{"GET", jar->address + ".sha1", {}, {}, 4096};
    // The digest is optional: if the request fails, or the text is blank or not UTF-8, want stays
    // empty and download_checked skips the comparison.
    if (auto answer = web_send(web, request); answer && base::is_utf8(answer->body)) {
        const std::string_view body = base::trim_ascii(answer->body);
        const std::string_view word = body.substr(0, body.find_first_of(" \t\r\n"));
        if (!word.empty()) want = std::string(word);
    }
    fs::create_directories(jar->dest.parent_path(), error);
    if (error) {
        say(fmt::format("loader: {} {}", base::file_error(jar->dest.parent_path(), error.value()).message(), loader_fallback));
        return;
    }
    if (auto got = download_checked(web, jar->address, want, jar->dest, true); !got)
        say(fmt::format("loader: {} {}", got.error().message(), loader_fallback));
    else
        say(fmt::format("loader: {}", base::display(jar->dest)));
}

}  // namespace

// Directory order is unspecified, so when two jars in different folders share a name, which one
// the index keeps isn't fixed.
void index_instance_jars(InstanceJars& index, const fs::path& folder, int depth) {
    std::error_code error;
    fs::directory_iterator it(folder, error), end;
    if (error) return;
    for (; it != end; it.increment(error)) {
        if (error) return;
        const fs::path& path = it->path();
        std::error_code kind_error;
        // Links to folders are followed, and the depth limit also ends a loop of links. A folder
        // whose name ends in .jar is treated as a folder and never indexed as a jar.
        if (it->is_directory(kind_error)) {
            if (depth > 0) index_instance_jars(index, path, depth - 1);
            continue;
        }
        if (!has_jar_extension(path)) continue;
        // Hashed in pieces; anything but a regular file is refused unread.
        if (auto digest = file_sha1_hex(path)) index.by_sha1.insert_or_assign(std::move(*digest), path);
        // Runs without a digest too, so a jar that couldn't be hashed can still be found by name.
        if (path.has_filename()) index.by_name.insert_or_assign(base::lossy_text(path.filename().string()), path);
    }
}

// An addon entry lacking one of the three values is skipped alone and the rest still count. For
// example, addonID 12 with installedFile id 34 and fileName "a.jar" maps {12, 34} to "a.jar"; a
// repeated pair keeps the later name.
std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> read_installed_addons(const json::Value& document) {
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> out;
    const json::Value* addons = document.is_object() ? document.find("installedAddons") : nullptr;
    const json::Array* list = addons ? addons->as_array() : nullptr;
    if (!list) return out;
    for (const json::Value& addon : *list) {
        if (!addon.is_object()) continue;
        const json::Value* file = addon.find("installedFile");
        if (!file || !file->is_object()) continue;
        const auto project = whole_number(addon.find("addonID"));
        const auto id = whole_number(file->find("id"));
        const json::Value* name = file->find("fileName");
        if (!project || !id || !name || !name->as_string()) continue;
        out.insert_or_assign(std::pair{*project, *id}, name->as_string()->str());
    }
    return out;
}

InstanceJars instance_jars(const fs::path& folder) {
    InstanceJars index;
    // Depth 3 reaches folder/a/b/c/x.jar but not folder/a/b/c/d/x.jar.
    index_instance_jars(index, folder, 3);
    // If the file can't be read or parsed, addon_files stays empty and jars are looked up by
    // digest or by the pack's own file name.
    if (auto text = platform::read_text(folder / "minecraftinstance.json"))
        if (auto document = json::parse(*text)) index.addon_files = read_installed_addons(*document);
    return index;
}

bool is_neoforge_version(std::string_view version) {
    // The two dot names consist of allowed characters, so the loop below wouldn't catch them.
    if (version.empty() || version == "." || version == "..") return false;
    for (const char c : version)
        if (!is_ascii_alnum(c) && c != '.' && c != '+' && c != '-') return false;
    return true;
}

std::optional<LoaderJar> neoforge_loader_jar(const fs::path& port, std::string_view loader,
                                             std::string_view loader_version, std::string_view maven) {
    if (loader != "neoforge" || !is_neoforge_version(loader_version)) return std::nullopt;
    // The version is used twice in the address, as a folder and in the file name: "a.b" gives
    // loader/neoforge-a.b-universal.jar below the port and a path ending in
    // neoforge/a.b/neoforge-a.b-universal.jar below maven.
    const std::string file = fmt::format("neoforge-{}-universal.jar", loader_version);
    return LoaderJar{port / "loader" / file,
                     fmt::format("{}/releases/net/neoforged/neoforge/{}/{}", maven, loader_version, file)};
}

std::string fetch_summary_line(const std::vector<Outcome>& outcomes) {
    return fmt::format(
        "jars: {} downloaded, {} copied, {} already here, {} on CurseForge only (CurseForge downloads coming soon), "
        "{} not found, {} failed",
        count_outcomes(outcomes, How::downloaded), count_outcomes(outcomes, How::local),
        count_outcomes(outcomes, How::present), count_outcomes(outcomes, How::needs_key),
        count_outcomes(outcomes, How::not_found), count_outcomes(outcomes, How::failed));
}

base::Result<std::vector<Outcome>> fetch_jars(const fs::path& port, const std::vector<Record>& records,
                                              const std::optional<fs::path>& instance, const Select& select,
                                              const Web& web, const Places& places, const Say& say_line) {
    // Lets the caller pass an empty function, which would throw if called; the code below can then
    // report without testing it.
    const Say say = [&](std::string_view line) {
        if (say_line) say_line(line);
    };
    TORVANE_TRY_ASSIGN(const Pack pack, read_json_or_error<Pack>(port / "pack.json"));
    const Cache cache = read_modrinth_cache(port / "modrinth.json");
    // Keys and pointers refer into pack.files, so pack must outlive the map and stay unchanged. If
    // two files share a path, the later one wins.
    std::unordered_map<std::string_view, const PackFile*> files;
    for (const PackFile& file : pack.files) files.insert_or_assign(file.path, &file);
    const fs::path jars = port / "jars";
    {
        std::error_code error;
        fs::create_directories(jars, error);
        if (error) return base::fail(base::file_error(jars, error.value()));
    }
    std::optional<InstanceJars> index;
    if (instance) index = instance_jars(*instance);

    std::vector<const Record*> selected;
    for (const Record& record : records)
        if (!select || select(record)) selected.push_back(&record);
    std::vector<Outcome> outcomes;
    for (std::size_t n = 1; n <= selected.size(); ++n) {
        const Record& record = *selected[n - 1];
        const auto found = files.find(record.path);
        // A record with no file in the pack gets no outcome but still uses up its number, so the
        // progress count can jump.
        if (found == files.end()) continue;
        const PackFile& pack_file = *found->second;
        Outcome outcome{record.key, std::string(pack_file.file_name()), How::present, {}};
        const fs::path dest = jars / outcome.file;
        const std::optional<std::string>& want = pack_file.sha1;
        if (!is_plain_file_name(outcome.file)) {
            outcome.how = How::failed;
            outcome.detail = fmt::format("{} is not a plain file name", quoted_text(outcome.file));
        } else if (record.jar) {
            // The classification read this jar already.
        } else if (want ? [&] {
                       // A jar that can't be hashed gives no digest, and one with other content
                       // doesn't match: both go on to the sources below.
                       auto digest = file_sha1_hex(dest);
                       return digest && same_digest(*digest, *want);
                   }()
                        : readable_file(dest)) {
        } else if (const fs::path* source = [&]() -> const fs::path* {
                       if (!index) return nullptr;
                       if (want) {
                           const auto hit = index->by_sha1.find(ascii_lowercase(*want));
                           // No fallback to the name here: a jar of the right name but another
                           // digest is a different file.
                           return hit == index->by_sha1.end() ? nullptr : &hit->second;
                       }
                       // Without a digest the name decides. One recorded in the instance for the
                       // same CurseForge ids wins over the pack's own, which may differ from the
                       // file on disk.
                       std::string name = outcome.file;
                       if (pack_file.curseforge)
                           if (const auto file = index->addon_files.find(*pack_file.curseforge);
                               file != index->addon_files.end())
                               name = file->second;
                       const auto hit = index->by_name.find(name);
                       return hit == index->by_name.end() ? nullptr : &hit->second;
                   }()) {
            if (auto copied = copy_jar(*source, dest); copied) {
                outcome.how = How::local;
                outcome.detail = base::lossy_text(source->string());
            } else {
                // A failed copy settles this record; no download is tried after it.
                outcome.how = How::failed;
                outcome.detail = copied.error().message();
            }
        } else if (const auto address = permitted_download_url(pack_file, cache, places.allowed_prefixes)) {
            say(fmt::format("{}/{} {}", n, selected.size(), outcome.file));
            // dest may hold a jar that failed the digest test above, so replacing must be allowed.
            if (auto got = download_checked(web, *address, want, dest, true); got) {
                outcome.how = How::downloaded;
                outcome.detail = *address;
            } else {
                outcome.how = How::failed;
                outcome.detail = got.error().message();
            }
        } else if (pack.format == "curseforge" || pack_file.curseforge) {
            // Reached only when no permitted address was found, so a file of a CurseForge pack
            // with an allowed link is downloaded instead.
            outcome.how = How::needs_key;
            outcome.detail = "on CurseForge only: choose your installed instance, or put the jar in jars/";
        } else {
            outcome.how = How::not_found;
            outcome.detail = "no download link in the pack";
        }
        if (const auto label = label_of(outcome.how); !label.empty())
            say(fmt::format("{}: {} ({})", record.key, label, outcome.detail));
        outcomes.push_back(std::move(outcome));
    }
    fetch_loader(port, pack, web, places, say);
    // Written even when jars failed, since failures are outcomes too. If this write fails the
    // caller gets an error, but jars already placed stay.
    TORVANE_TRY(write_fetched(port / "fetch.json", Fetched{outcomes}));
    say(fetch_summary_line(outcomes));
    return outcomes;
}

}  // namespace torvane_port_pack::fetch
