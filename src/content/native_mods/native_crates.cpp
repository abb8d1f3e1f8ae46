/*
 * Finds the crates that mods bring along, laid out as native-crates/<mod>/<crate>/Cargo.toml, and
 * checks what they depend on against the game's Cargo.lock. native_crate_dependencies lists the
 * crates, accepts path dependencies just between crates of one mod, and returns the others as
 * names with versions. check_crates_against_lock compares these, and the build's own lock when
 * there is one, with the game's packages, and names the mods to blame. It searches the game's list
 * by halves, so that list must be sorted, as read_lock_packages leaves it. Links in the crate tree
 * are errors and are not followed.
 */
#include "native_mods/native_crates.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/walk.hpp"
#include "toml/value.hpp"
#include "toml/writer.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

using torvane_toml::Value;

// Both spellings of the dev and build tables are read, so a dependency cannot go unchecked because
// of how its table is written.
constexpr std::array<std::string_view, 5> dependency_keys = {"dependencies", "dev-dependencies", "build-dependencies",
                                                              "dev_dependencies", "build_dependencies"};
// Keys that may not stand beside `path`, because they would name a second source for the same
// crate. `version` is not among them, so a path with a version is accepted.
constexpr std::array<std::string_view, 7> source_selectors = {"git", "registry", "registry-index", "branch",
                                                               "rev", "tag", "workspace"};

// Prefers the bare system text, since the callers put the path in front themselves.
std::string why(const base::Error& error) {
    return error.os_code() ? base::system_text(error.os_code()) : error.message();
}

const Value* string_member(const Value& value, std::string_view key) {
    if (value.kind != Value::Kind::Table) return nullptr;
    const auto* member = value.find(key);
    return member && member->kind == Value::Kind::String ? member : nullptr;
}

// A table's entries in ascending byte order of their keys.
std::vector<const torvane_toml::Entry*> sorted_entries(const Value& table) {
    std::vector<const torvane_toml::Entry*> entries;
    for (const auto& entry : table.entries) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->key < b->key; });
    return entries;
}

// Accepts exactly "../<folder>", where the folder is another listed crate of the same mod whose
// package name is `name`. Whatever cannot be read or parsed on the way counts as no sibling.
bool is_sibling(std::string_view path, std::string_view name, const fs::path& manifest,
                std::span<const NativeCrate> crates, std::string_view mod) {
    if (!path.starts_with("../")) return false;
    const auto rest = path.substr(3);
    // One component is allowed after "../": "../util" passes, while "../../other/util" and even
    // "../util/" are refused.
    if (rest.empty() || rest.find_first_of("/\\") != std::string_view::npos || rest == "." || rest == "..") return false;
    // Going up twice drops "Cargo.toml" and the crate's folder, which leaves the mod's folder.
    // From native-crates/m/app/Cargo.toml, "../util" becomes native-crates/m/util. Built this way
    // the path has no ".." in it and can equal the listed manifest in the search below.
    const auto sibling = manifest.parent_path().parent_path() / std::string(rest);
    auto folder = platform::entry_info(sibling);
    if (!folder || folder->kind != platform::EntryKind::Folder) return false;
    const auto sibling_manifest = sibling / "Cargo.toml";
    auto file = platform::entry_info(sibling_manifest);
    if (!file || file->kind != platform::EntryKind::File) return false;
    if (std::find(crates.begin(), crates.end(), NativeCrate{std::string(mod), sibling_manifest}) == crates.end())
        return false;
    auto text = platform::read_text(sibling_manifest);
    if (!text) return false;
    auto document = torvane_toml::parse(*text);
    if (!document) return false;
    // The folder name proves nothing about the crate inside, so its [package] name must match too.
    const auto* package = document->find("package");
    const auto* package_name = package ? string_member(*package, "name") : nullptr;
    return package_name && package_name->text == name;
}

}  // namespace

// Used for both levels, the mods and then the crates of each mod. Plain files are skipped, but a
// single linked entry fails the whole listing. The result is sorted, so later errors and lists do
// not depend on directory order.
base::Result<std::vector<fs::path>> list_native_crate_folders(const fs::path& folder) {
    auto info = platform::entry_info(folder);
    if (!info) return base::fail(fmt::format("{}: {}", base::display(folder), why(info.error())));
    if (info->kind == platform::EntryKind::Missing)
        return base::fail(fmt::format("{}: {}", base::display(folder), base::system_text(2)));
    if (info->kind == platform::EntryKind::Link)
        return base::fail(fmt::format("{}: linked native crate directory", base::display(folder)));
    if (info->kind != platform::EntryKind::Folder)
        return base::fail(fmt::format("{}: not a native crate directory", base::display(folder)));
    auto listing = platform::Folder::open(folder);
    if (!listing) return base::fail(fmt::format("{}: {}", base::display(folder), why(listing.error())));
    auto names = listing->names();
    if (!names) return base::fail(fmt::format("{}: {}", base::display(folder), why(names.error())));
    std::vector<fs::path> folders;
    for (const auto& name : *names) {
        const auto entry = folder / name;
        auto kind = platform::entry_info(entry);
        if (!kind) return base::fail(fmt::format("{}: {}", base::display(entry), why(kind.error())));
        if (kind->kind == platform::EntryKind::Link)
            return base::fail(fmt::format("{}: linked native crate entry", base::display(entry)));
        if (kind->kind == platform::EntryKind::Folder) folders.push_back(entry);
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Answers no just for a missing folder or one without crates. A folder that cannot be examined, is
// a link or a file, or fails to list counts as yes, because native_crate_dependencies reads the
// same place and returns the error that a plain bool would hide.
bool has_native_crates(const fs::path& workspace) {
    const auto folder = workspace / "native-crates";
    auto info = platform::entry_info(folder);
    if (!info) return true;
    if (info->kind == platform::EntryKind::Missing) return false;
    if (info->kind != platform::EntryKind::Folder) return true;
    auto crates = list_native_crates(folder);
    return !crates || !crates->empty();
}

base::Result<std::vector<NativeCrate>> list_native_crates(const fs::path& folder) {
    TORVANE_TRY_ASSIGN(auto mods, list_native_crate_folders(folder));
    std::vector<NativeCrate> crates;
    for (const auto& mod_folder : mods) {
        const auto mod = base::lossy_text(mod_folder.filename().string());
        TORVANE_TRY_ASSIGN(auto crate_folders, list_native_crate_folders(mod_folder));
        for (const auto& crate : crate_folders) {
            const auto manifest = crate / "Cargo.toml";
            auto info = platform::entry_info(manifest);
            if (!info) return base::fail(fmt::format("{}: {}", base::display(manifest), why(info.error())));
            // A crate folder without a manifest file is skipped and is no error.
            if (info->kind == platform::EntryKind::Missing || info->kind == platform::EntryKind::Folder) continue;
            if (info->kind == platform::EntryKind::Link)
                return base::fail(fmt::format("{}: linked crate manifest", base::display(manifest)));
            crates.push_back({mod, manifest});
        }
    }
    return crates;
}

base::Result<std::vector<NativeCrateDependency>> native_crate_dependencies(const fs::path& workspace) {
    TORVANE_TRY_ASSIGN(auto crates, list_native_crates(workspace / "native-crates"));
    std::vector<NativeCrateDependency> found;
    for (const auto& crate : crates) {
        const auto shown = base::display(crate.manifest);
        auto text = platform::read_text(crate.manifest);
        if (!text) return base::fail(fmt::format("{}: {}", shown, why(text.error())));
        auto document = torvane_toml::parse(*text);
        if (!document) return base::fail(fmt::format("{}: {}", shown, document.error().message()));
        // These point into `document`, which lives for one turn of the loop, so the tables are
        // used up before the next crate is read.
        std::vector<const Value*> tables;
        const auto collect = [&](const Value& from) {
            for (auto key : dependency_keys)
                if (const auto* table = from.find(key); table && table->kind == Value::Kind::Table) tables.push_back(table);
        };
        // The top-level tables come first, then those under each [target.<name>], so
        // platform-specific dependencies are checked like the others.
        collect(*document);
        if (const auto* target = document->find("target"); target && target->kind == Value::Kind::Table)
            for (const auto* entry : sorted_entries(*target))
                if (entry->get().kind == Value::Kind::Table) collect(entry->get());
        for (const auto* table : tables) {
            for (const auto* entry : sorted_entries(*table)) {
                const auto& value = entry->get();
                const auto* path = value.kind == Value::Kind::Table ? value.find("path") : nullptr;
                // A dependency without a path is recorded under its real package name, not its
                // alias. `foo = "1"` gives foo 1, `bar = { package = "foo", version = "2" }` gives
                // foo 2, and a table with no version gives "*".
                if (!path) {
                    const auto* package = string_member(value, "package");
                    const auto* version = string_member(value, "version");
                    found.push_back({crate.mod, package ? package->text : entry->key,
                                     value.kind == Value::Kind::String ? value.text
                                     : version                         ? version->text
                                                                       : std::string("*")});
                    continue;
                }
                // From here on the dependency has a path. It is checked but not recorded, since a
                // sibling crate comes with the mod and has no place in the game's lock.
                if (path->kind != Value::Kind::String)
                    return base::fail(fmt::format("{}: dependency {} has a non-string path", shown, entry->key));
                for (auto selector : source_selectors)
                    if (value.find(selector))
                        return base::fail(
                            fmt::format("{}: dependency {} has conflicting source selectors", shown, entry->key));
                const auto* package = value.find("package");
                if (package && package->kind != Value::Kind::String)
                    return base::fail(fmt::format("{}: dependency {} has a non-string package name", shown, entry->key));
                // An aliased dependency is compared by its `package` name, as the key is then just
                // what the crate calls it.
                const auto name = package ? package->text : entry->key;
                if (!is_sibling(path->text, name, crate.manifest, crates, crate.mod))
                    return base::fail(fmt::format("{}: dependency path {} is not a declared sibling crate", shown,
                                                  torvane_toml::basic_string_text(
                                                      path->text, torvane_toml::ShortEscapes::TabAndLineEnds)));
            }
        }
    }
    // Equal records stay in the list, for example when two crates of one mod need the same crate.
    std::sort(found.begin(), found.end());
    return found;
}

// Cargo writes no `source` for local packages, so they are left out here and a mod's own crates
// are not looked for in the game's lock. A missing checksum is kept as absent, as git packages
// have none.
std::optional<LockPackage> lock_package(const Value& table) {
    const auto* source = string_member(table, "source");
    const auto* name = string_member(table, "name");
    const auto* version = string_member(table, "version");
    if (!source || !name || !version) return std::nullopt;
    const auto* checksum = string_member(table, "checksum");
    return LockPackage{name->text, version->text, source->text,
                       checksum ? std::optional<std::string>(checksum->text) : std::nullopt};
}

base::Result<std::vector<LockPackage>> read_lock_packages(std::string_view text) {
    auto document = torvane_toml::parse(text);
    if (!document) return base::fail(fmt::format("Cargo.lock: {}", document.error().message()));
    std::vector<LockPackage> packages;
    const auto* list = document->find("package");
    // A lock without packages gives an empty list and no error.
    if (!list || list->kind != Value::Kind::Array) return packages;
    for (const auto& item : list->items)
        if (auto package = lock_package(item)) packages.push_back(std::move(*package));
    // Sorting serves two needs: std::unique removes just neighbouring duplicates, and
    // check_crates_against_lock runs a binary search on the game's list.
    std::sort(packages.begin(), packages.end());
    packages.erase(std::unique(packages.begin(), packages.end()), packages.end());
    return packages;
}

namespace {
std::string not_in_lock(std::string_view mods, std::string_view crate, std::string_view version) {
    return fmt::format("{} needs {} {}, which isn't in Torvane's Cargo.lock. A native mod's crate can use only the "
                       "crates Torvane itself uses, in the versions its Cargo.lock has.",
                       mods, crate, version);
}
}  // namespace

// The views lead into `dependencies`, which must outlive them. A mod is listed once for each
// matching record, so it may appear more than once.
std::vector<std::string_view> mods_needing_crate(std::span<const NativeCrateDependency> dependencies,
                                                 std::string_view crate) {
    std::vector<std::string_view> mods;
    for (const auto& dependency : dependencies)
        if (dependency.name == crate) mods.push_back(dependency.mod);
    return mods;
}

// Works in two steps. The names that mods ask for are checked first, which needs no build lock;
// the packages the build really resolved are then compared in full. The first mismatch ends the
// check.
base::Result<void> check_crates_against_lock(std::span<const LockPackage> game,
                                             const std::optional<std::vector<LockPackage>>& build,
                                             std::span<const NativeCrateDependency> dependencies,
                                             std::span<const std::string> mods_with_crates) {
    for (const auto& dependency : dependencies) {
        // Just the name is compared, because the version here is a requirement such as "1" and not
        // a resolved version like "1.0.3".
        const bool known = std::any_of(game.begin(), game.end(), [&](const LockPackage& p) { return p.name == dependency.name; });
        if (!known) return base::fail(not_in_lock(dependency.mod, dependency.name, dependency.version));
    }
    if (!build) return {};
    for (const auto& package : *build) {
        // A crate the game has in another version is not found here and is reported, although its
        // name passed the first step.
        if (std::binary_search(game.begin(), game.end(), package)) continue;
        std::vector<std::string> blame;
        for (const auto mod : mods_needing_crate(dependencies, package.name)) blame.emplace_back(mod);
        // No mod asks for this crate by name, so another dependency brought it in and the lock
        // does not tell whose. Every mod with a recorded dependency and every mod in
        // `mods_with_crates` is then blamed.
        if (blame.empty()) {
            for (const auto& dependency : dependencies) blame.push_back(dependency.mod);
            blame.insert(blame.end(), mods_with_crates.begin(), mods_with_crates.end());
        }
        // The two lists can overlap, so sorting and removing repeats names each mod once: b, a, b
        // becomes "a, b".
        std::sort(blame.begin(), blame.end());
        blame.erase(std::unique(blame.begin(), blame.end()), blame.end());
        std::string joined;
        for (std::size_t i = 0; i < blame.size(); ++i) joined += (i ? ", " : "") + blame[i];
        return base::fail(not_in_lock(joined, package.name, package.version));
    }
    return {};
}

// Covers what the check by name cannot see, since native_crate_dependencies does not record
// features. Text without Cargo's --locked message is returned unchanged; otherwise the explanation
// goes in front and the full text stays below it.
std::string locked_failure_hint(std::string_view text) {
    if (text.find("--locked was passed") == std::string_view::npos) return std::string(text);
    return fmt::format("A native mod's crate needs a crate that isn't in Torvane's Cargo.lock, through one of its "
                       "dependencies' features. A native mod's crate can use only the crates Torvane itself uses, "
                       "with the features that need no others.\n\n{}",
                       text);
}

}  // namespace native_mods
