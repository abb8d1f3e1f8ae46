/*
 * Looks for the client jar with the pinned SHA-1 in folders of other launchers and makes a usable
 * Minecraft folder from it. Candidate paths are built for a root, reached without following links
 * below it, and hashed; a match travels on as root, jar and, if an accepted one is there, version
 * file. A root already laid out in the standard way is used in place. Otherwise the destination
 * gets a version file, the jar, and links to the root's libraries and assets. Failed searches
 * leave reasons, which end up in the message for the player.
 */
#include "sources/sources.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "json/reader.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace sources {
namespace {

namespace fs = std::filesystem;

// An entry that can't be looked up counts as missing. A link is reported as a link, not as what it
// points to.
platform::EntryKind kind_of(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info ? info->kind : platform::EntryKind::Missing;
}

// Coordinates can come from a file in another launcher's tree, so a part may not be "..", nor hold
// a separator that would add steps to the path.
bool plain_part(std::string_view part) {
    return !part.empty() && part != ".." && part.find_first_of("/\\") == std::string_view::npos;
}

// A link to a folder does not count, since kind_of does not follow it.
bool has_folder(const fs::path& parent, std::string_view name) {
    return kind_of(parent / name) == platform::EntryKind::Folder;
}

// An entry of `kind` at `relative` below `root`, reached without a link on the
// way, so a link in another launcher's tree never leads the search out of it.
bool plain_below(const fs::path& root, const fs::path& relative, platform::EntryKind kind) {
    fs::path at = root;
    // For versions/1.2/1.2.jar, "versions" and "versions/1.2" must be real folders and only the
    // last step must be of the wanted kind. The root itself is not checked, and an empty relative
    // path is accepted without a lookup.
    for (auto step = relative.begin(); step != relative.end(); ++step) {
        at /= *step;
        const bool last = std::next(step) == relative.end();
        if (kind_of(at) != (last ? kind : platform::EntryKind::Folder)) return false;
    }
    return true;
}

bool plain_file_below(const fs::path& root, const fs::path& relative) {
    // An empty path would pass plain_below unchecked and make the root count as a file.
    return !relative.empty() && plain_below(root, relative, platform::EntryKind::File);
}

bool plain_folder_below(const fs::path& root, const fs::path& relative) {
    return plain_below(root, relative, platform::EntryKind::Folder);
}

// Several version files may be accepted for the one pinned jar; a file that can't be hashed is not
// accepted.
bool accepted_version_file(const fs::path& file, const mojang::MinecraftPins& pins) {
    auto sha = mojang::file_sha1(file);
    return sha && std::ranges::find(pins.version_file_sha1s, *sha) != pins.version_file_sha1s.end();
}

std::vector<std::string> candidates_in(const fs::path& root, const std::string& v) {
    // These are only paths to try, in order of preference; the caller checks that each exists and
    // hashes it.
    std::vector<std::string> out;
    const fs::path meta = fs::path("meta") / "net.minecraft" / (v + ".json");
    // Metadata that is missing, malformed or over 1 MiB adds no candidate and does not end the
    // search. A main jar named com.mojang:minecraft:1.2:client gives
    // libraries/com/mojang/minecraft/1.2/minecraft-1.2-client.jar, which is also the second fixed
    // path below, so it is not added twice.
    if (plain_file_below(root, meta))
        if (auto text = platform::read_text(root / meta, 1 << 20))
            if (auto value = json::parse(*text); value && value->is_object())
                if (const json::Value* main = value->find("mainJar"); main && main->is_object())
                    if (const json::Value* name = main->find("name"); name && name->as_string())
                        if (auto path = maven_path(*name->as_string())) out.push_back("libraries/" + *path);
    for (std::string c : {fmt::format("versions/{0}/{0}.jar", v),
                          fmt::format("libraries/com/mojang/minecraft/{0}/minecraft-{0}-client.jar", v),
                          fmt::format("libraries/net/minecraft/client/{0}/client-{0}.jar", v)})
        if (std::ranges::find(out, c) == out.end()) out.push_back(std::move(c));
    // The dash keeps longer version numbers out: for 1.2, "1.2-extra" matches and "1.20" does not.
    // Sorting makes the order the same at each run, since a folder is listed in no set order.
    std::vector<std::string> prefixed = prefixed_version_jars(root / "versions", v + "-");
    std::ranges::sort(prefixed);
    out.insert(out.end(), prefixed.begin(), prefixed.end());
    return out;
}

// A path that can't be made canonical is a value of its own: two such are equal.
std::optional<fs::path> canonical_or_none(const fs::path& path) {
    std::error_code ec;
    fs::path out = fs::canonical(path, ec);
    if (ec) return std::nullopt;
    return out;
}

void tell(const base::Progress& progress, const std::string& text) {
    // An empty callback means that nobody listens.
    if (progress) progress(text);
}

// The found root serves as it is when laid out like a Minecraft folder;
// otherwise the destination is staged from it.
base::Result<fs::path> use_found(const FoundVersion& found, const mojang::MinecraftPins& pins,
                                     const fs::path& destination, const mojang::Fetch& fetch,
                                     const base::Progress& progress) {
    // Used in place, the root is not written to and nothing is fetched.
    if (found.is_standard_layout(pins.version)) return found.root;
    TORVANE_TRY(stage_found_version(destination, found, pins, fetch, progress));
    return destination;
}

}  // namespace

bool FoundVersion::is_standard_layout(std::string_view version) const {
    // For root /m and version 1.2 this needs /m/versions/1.2/1.2.jar and 1.2.json beside it. A
    // version found without an accepted version file is therefore staged, even if its jar is in
    // the right place.
    const fs::path folder = root / "versions" / version;
    const std::string name(version);
    return jar == folder / (name + ".jar") && json && *json == folder / (name + ".json");
}

bool same_path(const fs::path& a, const fs::path& b) {
    // "/a//b/./" and "/a/b" both come down to "/", "a", "b". A ".." step is kept and links are not
    // resolved, so two ways to one folder may still differ.
    auto steps = [](const fs::path& p) {
        std::vector<fs::path> out;
        for (const auto& step : p)
            if (!step.empty() && step != ".") out.push_back(step);
        return out;
    };
    return a.is_absolute() == b.is_absolute() && steps(a) == steps(b);
}

std::vector<fs::path> folder_and_ancestors(const fs::path& folder) {
    fs::path at = folder;
    // "/a/b/" names the same folder as "/a/b", whose parent is "/a".
    while (at.has_relative_path() && at.filename().empty()) at = at.parent_path();
    std::vector<fs::path> out;
    // /a/b/c/d/e gives itself, /a/b/c/d, /a/b/c and /a/b. The root is its own parent, which would
    // repeat it without the break; a relative path ends when its parent is empty.
    while (out.size() < 4 && !at.empty()) {
        out.push_back(at);
        if (at.parent_path() == at) break;
        at = at.parent_path();
    }
    return out;
}

std::vector<fs::path> folders_except(const std::vector<fs::path>& folders, const fs::path& other) {
    std::vector<fs::path> out;
    for (const auto& folder : folders)
        if (!same_path(folder, other)) out.push_back(folder);
    return out;
}

std::vector<std::string> prefixed_version_jars(const fs::path& versions, std::string_view prefix) {
    std::vector<std::string> out;
    if (kind_of(versions) != platform::EntryKind::Folder) return out;
    std::error_code ec;
    for (fs::directory_iterator it(versions, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only the name is tested, so the jar may not exist. If listing fails midway, the names
        // read so far are returned.
        if (base::is_utf8(name) && name.starts_with(prefix)) out.push_back(fmt::format("versions/{0}/{0}.jar", name));
    }
    return out;
}

std::optional<std::string> maven_path(std::string_view coordinate) {
    std::string_view extension = "jar";
    // The extension is cut off first, or it would stay in the last part. "a.b:c:1:d@zip" becomes
    // a/b/c/1/c-1-d.zip, and without "@zip" the file ends in .jar.
    if (auto at = coordinate.find('@'); at != std::string_view::npos) {
        extension = coordinate.substr(at + 1);
        coordinate = coordinate.substr(0, at);
    }
    std::vector<std::string_view> parts;
    for (std::string_view rest = coordinate;;) {
        auto cut = rest.find(':');
        // Empty parts are kept, so "a::1" has three parts and is then refused for the empty one
        // instead of being read as two.
        parts.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    if (!std::ranges::all_of(parts, plain_part) || !plain_part(extension)) return std::nullopt;
    std::string group(parts[0]);
    // Only the group's dots become folders; the version keeps its own.
    std::ranges::replace(group, '.', '/');
    const std::string suffix = parts.size() == 4 ? "-" + std::string(parts[3]) : "";
    return fmt::format("{}/{}/{}/{}-{}{}.{}", group, parts[1], parts[2], parts[1], parts[2], suffix, extension);
}

std::variant<FoundVersion, std::string> find_version_in_folder(const fs::path& folder, const mojang::MinecraftPins& pins) {
    // The folder itself may be a link the player made (a game folder moved to
    // another disk); below it, links are not followed.
    auto info = platform::followed_entry_info(folder);
    if (!info || info->kind != platform::EntryKind::Folder) return std::string("the folder doesn't exist");
    const std::string& v = pins.version;
    const fs::path version_file = fs::path("versions") / v / (v + ".json");
    std::optional<fs::path> wrong;
    // The empty path stands for the folder itself, which is tried before the places below it.
    for (const fs::path& below : {fs::path(), fs::path("meta"), fs::path("data"), fs::path("datastore"),
                                  fs::path("cache") / "minecraft"}) {
        if (!plain_folder_below(folder, below)) continue;
        // Joining an empty path would add a trailing separator to the root.
        const fs::path root = below.empty() ? folder : folder / below;
        for (const auto& candidate : candidates_in(root, v)) {
            const fs::path jar = root / candidate;
            if (!plain_file_below(root, candidate)) continue;
            // A jar that can't be hashed is treated like one with the wrong hash.
            if (mojang::file_sha1(jar) == pins.client_sha1) {
                FoundVersion found{root, jar, std::nullopt};
                // The jar alone decides the match. A version file that is absent or not accepted
                // is left out, and staging then fetches the pinned one.
                if (plain_file_below(root, version_file) && accepted_version_file(root / version_file, pins))
                    found.json = root / version_file;
                return found;
            }
            // The first mismatch is kept for the message, but the search goes on: a right jar in a
            // later place still wins.
            if (!wrong) wrong = jar;
        }
    }
    if (!wrong) return fmt::format("no Minecraft {} client jar", v);
    // The path is shown from the searched folder where possible: for /m and /m/data/x.jar the
    // player reads "data/x.jar".
    const fs::path relative = wrong->lexically_relative(folder);
    const bool under = !relative.empty() && *relative.begin() != "..";
    return fmt::format("{} is not the {} release Torvane was made for",
                       base::lossy_text((under ? relative : *wrong).generic_string()), v);
}

// An absent entry is a success, so callers can clear a place without looking first. A folder with
// contents gives an error, so staging stops instead of deleting files that sit where a link should
// go.
base::Result<void> remove_existing(const fs::path& path) {
    if (kind_of(path) == platform::EntryKind::Missing) return {};
    // A file or link goes as the entry itself (a link's target stays), a
    // folder only when it is empty.
    std::error_code ec;
    if (fs::remove(path, ec)) return {};
    return base::fail(base::path_error_text(path, ec.value()));
}

base::Result<void> link_or_copy(const fs::path& source, const fs::path& destination) {
    // The place is cleared first because a hard link can't be made over an existing entry. If
    // linking and copying then fail, the old entry is already gone.
    TORVANE_TRY(remove_existing(destination));
    auto arrow = [&](const base::Error& error) {
        return base::fail(fmt::format("{} \u2192 {}: {}", base::display(destination), base::display(source),
                                          error.message()));
    };
    // kind_of reports a link as such, so what it points to decides whether it is handled as a
    // folder.
    if (kind_of(source) == platform::EntryKind::Folder ||
        (kind_of(source) == platform::EntryKind::Link && fs::is_directory(source))) {
        if (auto made = mojang::make_junction(source, destination); !made) return arrow(made.error());
        return {};
    }
    // A hard link shares the file; across file systems (EXDEV) it is copied.
    if (platform::hard_link(source, destination)) return {};
    // Any failed hard link leads here, not only one across file systems, so the error shown is the
    // copy's.
    if (auto copied = platform::copy_file_new(source, destination); !copied) return arrow(copied.error());
    return {};
}

base::Result<void> stage_found_version(const fs::path& destination, const FoundVersion& found,
                                           const mojang::MinecraftPins& pins, const mojang::Fetch& fetch,
                                           const base::Progress& progress) {
    const std::string& v = pins.version;
    const fs::path folder = destination / "versions" / v;
    TORVANE_TRY(platform::create_folders(folder));
    const fs::path json = folder / (v + ".json");
    // A version file in the FoundVersion has already passed the hash check, so it is copied and
    // nothing is fetched for it.
    if (found.json) {
        auto bytes = platform::read_bytes(*found.json, 64 << 20);
        if (!bytes) return base::fail(fmt::format("{}: {}", base::display(json), bytes.error().message()));
        // Written anew by rename, so a hard link left by an earlier staging
        // never carries the write into another launcher's file.
        TORVANE_TRY(mojang::write_via_partial(json, *bytes));
    } else {
        TORVANE_TRY(mojang::fetch_pinned_version_file(pins, json, fetch, progress));
    }
    // The staged jar may share its data with the other launcher's file: replace it, as here, and
    // do not write into it in place.
    TORVANE_TRY(link_or_copy(found.jar, folder / (v + ".jar")));
    // A root without one of these folders has the entry of an earlier staging removed, so
    // libraries from one launcher are not left beside a jar from another.
    for (std::string_view name : {"libraries", "assets"}) {
        if (kind_of(found.root / name) == platform::EntryKind::Folder)
            TORVANE_TRY(link_or_copy(found.root / name, destination / name));
        else
            TORVANE_TRY(remove_existing(destination / name));
    }
    return {};
}

base::Result<SearchOutcome> find_in_chosen_folder(const fs::path& chosen, const mojang::MinecraftPins& pins,
                                                      const std::vector<LauncherFolder>& launchers,
                                                      const fs::path& destination, const mojang::Fetch& fetch,
                                                      const base::Progress& progress) {
    std::vector<fs::path> candidates = folder_and_ancestors(chosen);
    // Folders already in the list are skipped, so the additions below do not search one twice.
    auto add = [&](const fs::path& folder) {
        if (std::ranges::none_of(candidates, [&](const fs::path& c) { return same_path(c, folder); }))
            candidates.push_back(folder);
    };
    // Another launcher's instance sits in "instances" below that launcher's
    // own folder; Dawn Client's files sit in ".dawn" itself.
    auto nearest = [&](std::string_view name) -> std::optional<fs::path> {
        // This walk goes to the top, past the four folders in the list. It starts from the first
        // candidate, where trailing separators are gone: the filename of "/l/instances/" is empty
        // and would not match.
        for (fs::path at = candidates.empty() ? chosen : candidates.front(); !at.empty(); at = at.parent_path()) {
            if (at.filename() == name) return at;
            if (at.parent_path() == at) break;
        }
        return std::nullopt;
    };
    // For /l/instances/a/b/c/d the four candidates end at /l/instances/a, so the launcher's own
    // folder /l is added here.
    if (auto instances = nearest("instances")) add(instances->parent_path());
    else if (auto dawn = nearest(".dawn")) add(*dawn);

    std::vector<Searched> searched;
    std::optional<std::pair<FoundVersion, std::string>> found;
    for (std::size_t i = 0; i < candidates.size() && !found; ++i) {
        // The first match ends the search. Only the chosen folder's reason is kept; its ancestors
        // are tried without being reported.
        auto outcome = find_version_in_folder(candidates[i], pins);
        if (auto* version = std::get_if<FoundVersion>(&outcome)) found.emplace(*version, "the chosen folder");
        else if (i == 0) searched.push_back({candidates[i], std::get<std::string>(outcome)});
    }
    const auto chosen_canonical = canonical_or_none(chosen);
    for (auto launcher = launchers.begin(); launcher != launchers.end() && !found; ++launcher) {
        // The launcher's folder may itself be a link. One that doesn't exist is passed over and
        // not listed among the places searched.
        auto info = platform::followed_entry_info(launcher->path);
        if (!info || info->kind != platform::EntryKind::Folder) continue;
        // The chosen folder has been searched already. It is compared as written and then
        // resolved, as a link can give it another spelling.
        if (same_path(launcher->path, chosen) || canonical_or_none(launcher->path) == chosen_canonical) continue;
        auto outcome = find_version_in_folder(launcher->path, pins);
        if (auto* version = std::get_if<FoundVersion>(&outcome)) found.emplace(*version, launcher->name);
        else searched.push_back({launcher->path, fmt::format("{}: {}", launcher->name, std::get<std::string>(outcome))});
    }
    // Finding nothing is a normal result that carries the reasons; errors are left for a failure
    // while staging.
    if (!found) return NotFound{std::move(searched)};
    tell(progress, fmt::format("Using Minecraft {} from {} ({})", pins.version, found->second,
                               base::display(found->first.root)));
    TORVANE_TRY_ASSIGN(fs::path folder, use_found(found->first, pins, destination, fetch, progress));
    return folder;
}

base::Result<fs::path> use_chosen_jar(const fs::path& chosen_jar, const mojang::MinecraftPins& pins,
                                          const std::vector<fs::path>& others, const fs::path& destination,
                                          const mojang::Fetch& fetch, const base::Progress& progress) {
    const std::string& v = pins.version;
    auto info = platform::followed_entry_info(chosen_jar);
    if (!info || info->kind != platform::EntryKind::File)
        return base::fail(fmt::format("{}: the file doesn't exist", base::display(chosen_jar)));
    // The hash is checked before any folder is searched, so libraries are looked for only once the
    // jar is known to be right.
    if (mojang::file_sha1(chosen_jar) != pins.client_sha1)
        return base::fail(fmt::format(
            "{0} is not the Minecraft {1} release client jar. Pick the {1}.jar your launcher downloaded "
            "(versions/{1}/{1}.jar in its folder): Torvane is made for {1} only.",
            base::display(chosen_jar), v));
    // The player named this file, a link included; its folders are those of
    // the file itself, and a hard link made to it shares the file, not the link.
    const fs::path jar = canonical_or_none(chosen_jar).value_or(chosen_jar);

    std::optional<fs::path> root;
    fs::path at = jar.parent_path();
    // Six folders, counting the jar's own, are enough for
    // /m/libraries/com/mojang/minecraft/1.2/x.jar: the sixth is /m. From /m/versions/1.2/1.2.jar
    // the third is /m.
    for (int i = 0; i < 6 && !root && !at.empty(); ++i, at = at.parent_path()) {
        if (has_folder(at, "assets") || has_folder(at, "libraries")) root = at;
        if (at.parent_path() == at) break;
    }
    if (!root) {
        // Staging clears the destination's libraries and assets before it links them, so the
        // destination can't be its own source.
        const std::vector<fs::path> elsewhere = folders_except(others, destination);
        // A folder that holds the pinned jar is preferred. Only its root is taken; the jar stays
        // the one the player chose.
        for (const auto& folder : elsewhere) {
            auto outcome = find_version_in_folder(folder, pins);
            if (auto* version = std::get_if<FoundVersion>(&outcome)) {
                root = version->root;
                break;
            }
        }
        // Failing that, any folder with libraries will do. The break leaves only the inner loop,
        // and the test for a root ends the outer one.
        for (auto folder = elsewhere.begin(); folder != elsewhere.end() && !root; ++folder)
            for (std::string_view below : {"", "meta", "data", "datastore"}) {
                const fs::path place = below.empty() ? *folder : *folder / below;
                if ((below.empty() || has_folder(*folder, below)) && has_folder(place, "libraries")) {
                    root = place;
                    break;
                }
            }
        // With no libraries anywhere, the jar's own folder becomes the root; the jar then lies
        // outside the standard layout, so the destination is staged.
        if (root) tell(progress, fmt::format("No libraries beside the jar: using those in {}", base::display(*root)));
        else root = jar.parent_path();
    }

    std::optional<fs::path> json;
    fs::path beside = jar;
    beside.replace_extension(".json");
    const fs::path version_file = fs::path("versions") / v / (v + ".json");
    // For 1.2.jar the file 1.2.json next to it is tried before the one in the root's versions
    // folder. If neither is accepted, none is set and staging fetches it.
    if (kind_of(beside) == platform::EntryKind::File && accepted_version_file(beside, pins)) json = beside;
    else if (plain_file_below(*root, version_file) && accepted_version_file(*root / version_file, pins))
        json = *root / version_file;

    tell(progress, fmt::format("Using the Minecraft {} jar you chose ({})", v, base::display(chosen_jar)));
    // When the root came from another folder, the jar is not in that root's standard place, so the
    // two are brought together in the destination.
    return use_found(FoundVersion{*root, jar, json}, pins, destination, fetch, progress);
}

std::string minecraft_not_found_message(std::string_view v, const std::vector<Searched>& searched, const fs::path& chosen) {
    std::string text = fmt::format("Minecraft {} was not found. Torvane looked in:", v);
    for (const auto& s : searched) text += fmt::format("\n  {} ({})", base::display(s.path), s.reason);
    text += "\nTo fix it:";
    // Folder names are compared exactly, case included, which is why some launchers are listed
    // under two spellings.
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"dawn", "Dawn Client"},           {".dawn", "Dawn Client"},
        {"multimc", "MultiMC"},            {"MultiMC", "MultiMC"},
        {"atlauncher", "ATLauncher"},      {"ATLauncher", "ATLauncher"},
        {"ModrinthApp", "the Modrinth App"}, {"com.modrinth.theseus", "the Modrinth App"},
        {".sklauncher", "SKLauncher"},     {"PrismLauncher", "Prism Launcher"},
        {"AstralRinthApp", "AstralRinth"}, {"gdlauncher_next", "GDLauncher"},
        {"gdlauncher_carbon", "GDLauncher"}};
    std::optional<std::string_view> launcher;
    // The walk goes upward from the chosen folder and the nearest known name wins:
    // /h/PrismLauncher/instances/x gives "Prism Launcher" at the third step.
    for (fs::path at = chosen; !launcher; at = at.parent_path()) {
        const std::string name = at.filename().string();
        if (base::is_utf8(name))
            for (const auto& [folder, label] : names)
                if (name == folder) {
                    launcher = label;
                    break;
                }
        // The top folder is its own parent, so without this check a path with no known name would
        // loop forever.
        if (at == at.parent_path() || at.empty()) break;
    }
    // With a known launcher the advice names it; otherwise the player gets the general list.
    if (launcher)
        text += fmt::format(
            "\n  \u2022 Launch the {0} instance once in {1} so it downloads the game, then prepare again.\n  \u2022 Or "
            "choose the folder {1} keeps Minecraft {0} in (Minecraft folder \u203a Choose\u2026 in the launcher, "
            "--minecraft on the command line).",
            v, *launcher);
    else
        text += fmt::format(
            "\n  \u2022 Play {0} once in the official Minecraft launcher, or in Prism Launcher, MultiMC, the Modrinth "
            "App, ATLauncher, GDLauncher or Dawn Client, then prepare again.\n  \u2022 Or choose the folder where "
            "your launcher keeps Minecraft {0} (Minecraft folder \u203a Choose\u2026 in the launcher, --minecraft on "
            "the command line).",
            v);
    return text;
}

}  // namespace sources
