/*
 * Finds a Minecraft client jar in another launcher's folder and stages a game folder from it.
 * find_version_in_folder tries known paths under several roots and accepts a jar by its SHA-1, not
 * by its name. The FoundVersion it returns drives stage_found_version, which writes or fetches the
 * version JSON but links the jar, libraries and assets. For a failed search,
 * minecraft_not_found_message turns the reasons gathered into advice for the user.
 */
#include "sources/sources.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/text.hpp"
#include "platform/utf8.hpp"
#include "platform/walk.hpp"

namespace sources {
namespace {

namespace fs = std::filesystem;

// An entry whose information cannot be read counts as Missing, so callers need no error path of
// their own.
platform::EntryKind kind_of(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info ? info->kind : platform::EntryKind::Missing;
}

// Keeps a part to a single path step, so a coordinate read from another launcher's JSON cannot
// lead out of the libraries folder with ".." or a separator.
bool plain_part(std::string_view part) {
    return !part.empty() && part != ".." && part.find_first_of("/\\") == std::string_view::npos;
}

// Lists jar paths relative to `root` in the order they are tried: the one named by the metadata's
// mainJar, the fixed layouts, then modded version folders. Nothing here checks that a jar exists;
// the caller does that.
std::vector<std::string> candidates_in(const fs::path& root, const std::string& v) {
    std::vector<std::string> out;
    if (auto text = platform::read_text(root / "meta" / "net.minecraft" / (v + ".json"), 1 << 20)) {
        if (auto value = json::parse(*text); value && value->is_object())
            if (const json::Value* main = value->find("mainJar"); main && main->is_object())
                if (const json::Value* name = main->find("name"); name && name->as_string())
                    if (auto path = maven_path(*name->as_string())) out.push_back("libraries/" + *path);
    }
    // mainJar may name one of these same paths: com.mojang:minecraft:1.21:client gives the second
    // one for version 1.21. Skipping duplicates avoids hashing a wrong jar twice.
    for (std::string c : {fmt::format("versions/{0}/{0}.jar", v),
                          fmt::format("libraries/com/mojang/minecraft/{0}/minecraft-{0}-client.jar", v),
                          fmt::format("libraries/net/minecraft/client/{0}/client-{0}.jar", v)})
        if (std::ranges::find(out, c) == out.end()) out.push_back(std::move(c));
    std::vector<std::string> prefixed;
    std::error_code ec;
    // A missing versions folder sets `ec` and the loop is not entered. The hyphen matters: for
    // 1.21 it takes "1.21-fabric" but not the different release "1.21.1".
    for (fs::directory_iterator it(root / "versions", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (platform::is_utf8(name) && name.starts_with(v + "-"))
            prefixed.push_back(fmt::format("versions/{0}/{0}.jar", name));
    }
    // Directory order is unspecified, so sorting makes the same folder give the same choice, and
    // the same reason, on every run.
    std::ranges::sort(prefixed);
    out.insert(out.end(), prefixed.begin(), prefixed.end());
    return out;
}

}  // namespace

std::optional<std::string> maven_path(std::string_view coordinate) {
    std::string_view extension = "jar";
    // The extension is cut off first, so that it does not end up in the version or classifier.
    if (auto at = coordinate.find('@'); at != std::string_view::npos) {
        extension = coordinate.substr(at + 1);
        coordinate = coordinate.substr(0, at);
    }
    std::vector<std::string_view> parts;
    for (std::string_view rest = coordinate;;) {
        auto cut = rest.find(':');
        parts.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    if (!std::ranges::all_of(parts, plain_part) || !plain_part(extension)) return std::nullopt;
    std::string group(parts[0]);
    // Only the group's dots become folders. "org.lwjgl:lwjgl:3.3.3:natives-linux" gives
    // "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar".
    std::ranges::replace(group, '.', '/');
    const std::string suffix = parts.size() == 4 ? "-" + std::string(parts[3]) : "";
    return fmt::format("{}/{}/{}/{}-{}{}.{}", group, parts[1], parts[2], parts[1], parts[2], suffix, extension);
}

// Tries the chosen folder itself before its subfolders, and the first jar with the pinned hash
// ends the search. A jar with another hash does not stop it; the first such jar is only remembered
// for the reason text.
std::variant<FoundVersion, std::string> find_version_in_folder(const fs::path& folder, const mojang::MinecraftPins& pins) {
    if (kind_of(folder) != platform::EntryKind::Folder) return std::string("the folder doesn't exist");
    const std::string& v = pins.version;
    std::optional<fs::path> wrong;
    for (const fs::path& root : {folder, folder / "meta", folder / "data", folder / "datastore", folder / "cache" / "minecraft"}) {
        for (const auto& candidate : candidates_in(root, v)) {
            const fs::path jar = root / candidate;
            if (kind_of(jar) != platform::EntryKind::File) continue;
            if (mojang::file_sha1(jar) == pins.client_sha1) {
                // `root` is the subfolder that matched, not the chosen folder, because staging
                // looks for libraries and assets beside its versions folder. The JSON is attached
                // only if its hash is among the pinned ones; without it, staging fetches the file.
                FoundVersion found{root, jar, std::nullopt};
                const fs::path json = root / "versions" / v / (v + ".json");
                if (auto sha = mojang::file_sha1(json);
                    sha && std::ranges::find(pins.version_file_sha1s, *sha) != pins.version_file_sha1s.end())
                    found.json = json;
                return found;
            }
            if (!wrong) wrong = jar;
        }
    }
    if (!wrong) return fmt::format("no Minecraft {} client jar", v);
    const fs::path relative = wrong->lexically_relative(folder);
    const bool under = !relative.empty() && *relative.begin() != "..";
    return fmt::format("{} is not the {} release Torvane was made for",
                       platform::lossy_text((under ? relative : *wrong).generic_string()), v);
}

platform::Result<void> remove_existing(const fs::path& path) {
    // A missing entry is a success, so callers can clear a destination without testing for it
    // first.
    if (kind_of(path) == platform::EntryKind::Missing) return {};
    // A file or link goes as the entry itself (a link's target stays), a
    // folder only when it is empty.
    std::error_code ec;
    if (fs::remove(path, ec)) return {};
    return platform::fail(fmt::format("{}: {}", platform::display(path), ec.message()));
}

platform::Result<void> link_or_copy(const fs::path& source, const fs::path& destination) {
    // Links and new copies cannot take the place of an existing entry, so the destination goes
    // first. It must therefore not be the same entry as `source`.
    TORVANE_TRY(remove_existing(destination));
    auto arrow = [&](const platform::Error& error) {
        return platform::fail(fmt::format("{} \u2192 {}: {}", platform::display(destination), platform::display(source),
                                          error.message()));
    };
    // A link that leads to a folder is handled as a folder, since a file's hard link or copy would
    // not do for it.
    if (kind_of(source) == platform::EntryKind::Folder ||
        (kind_of(source) == platform::EntryKind::Link && fs::is_directory(source))) {
        if (auto made = mojang::make_junction(source, destination); !made) return arrow(made.error());
        return {};
    }
    // A hard link shares the file; across file systems (EXDEV) it is copied.
    if (platform::hard_link(source, destination)) return {};
    // The copy is tried after any hard link failure, and it is the copy's error that gets
    // reported.
    if (auto copied = platform::copy_file_new(source, destination); !copied) return arrow(copied.error());
    return {};
}

// Can be run again over an earlier staging, since each step replaces or clears what is there. A
// failure returns at once and leaves the finished steps in place.
platform::Result<void> stage_found_version(const fs::path& destination, const FoundVersion& found,
                                           const mojang::MinecraftPins& pins, const mojang::Fetch& fetch,
                                           const mojang::Progress& progress) {
    const std::string& v = pins.version;
    const fs::path folder = destination / "versions" / v;
    TORVANE_TRY(platform::create_folders(folder));
    const fs::path json = folder / (v + ".json");
    if (found.json) {
        auto bytes = platform::read_bytes(*found.json, 64 << 20);
        if (!bytes) return platform::fail(fmt::format("{}: {}", platform::display(json), bytes.error().message()));
        // Written anew by rename, so a hard link left by an earlier staging
        // never carries the write into another launcher's file.
        TORVANE_TRY(mojang::write_via_partial(json, *bytes));
    } else {
        TORVANE_TRY(mojang::fetch_pinned_version_file(pins, json, fetch, progress));
    }
    TORVANE_TRY(link_or_copy(found.jar, folder / (v + ".jar")));
    // When the found root lacks one of these folders, the entry from an earlier staging is
    // removed, so the staged version does not go on using another launcher's files.
    for (std::string_view name : {"libraries", "assets"}) {
        if (kind_of(found.root / name) == platform::EntryKind::Folder)
            TORVANE_TRY(link_or_copy(found.root / name, destination / name));
        else
            TORVANE_TRY(remove_existing(destination / name));
    }
    return {};
}

std::string minecraft_not_found_message(std::string_view v, const std::vector<Searched>& searched, const fs::path& chosen) {
    std::string text = fmt::format("Minecraft {} was not found. Torvane looked in:", v);
    for (const auto& s : searched) text += fmt::format("\n  {} ({})", platform::lossy_text(s.path.string()), s.reason);
    text += "\nTo fix it:";
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"dawn", "Dawn Client"},           {".dawn", "Dawn Client"},
        {"multimc", "MultiMC"},            {"MultiMC", "MultiMC"},
        {"atlauncher", "ATLauncher"},      {"ATLauncher", "ATLauncher"},
        {"ModrinthApp", "the Modrinth App"}, {"com.modrinth.theseus", "the Modrinth App"},
        {".sklauncher", "SKLauncher"},     {"PrismLauncher", "Prism Launcher"},
        {"AstralRinthApp", "AstralRinth"}, {"gdlauncher_next", "GDLauncher"},
        {"gdlauncher_carbon", "GDLauncher"}};
    std::optional<std::string_view> launcher;
    // Walks from the chosen folder up to the root, and the nearest known name wins:
    // ".../PrismLauncher/instances/a" gives Prism Launcher. Names are compared with case, hence
    // the paired spellings above. A root is its own parent, which ends the walk.
    for (fs::path at = chosen; !launcher; at = at.parent_path()) {
        const std::string name = at.filename().string();
        if (platform::is_utf8(name))
            for (const auto& [folder, label] : names)
                if (name == folder) {
                    launcher = label;
                    break;
                }
        if (at == at.parent_path() || at.empty()) break;
    }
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
