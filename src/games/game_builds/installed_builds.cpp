/*
 * Manages the builds in the versions folder, with the disk as the record: a folder holding the
 * installed marker is a build, and certain dot names are the launcher's unfinished work. One
 * listing, newest first, feeds the choice of version, the API level lookup and removal, so they
 * agree on what is installed. Removal renames a build aside before deleting it, and recovery puts
 * back a build whose reinstall was cut short. API levels are the one lookup result kept in memory
 * between calls.
 */
#include "game_builds/installed_builds.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "game_builds/game_install.hpp"
#include "game_builds/release_signatures.hpp"
#include "game_builds/prepared.hpp"
#include "game_builds/tags.hpp"
#include "base/utf8.hpp"
#include "game_builds/prepared.hpp"
#include "game_builds/tags.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/constants.hpp"
#include "platform/elf.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"
#include "settings/settings.hpp"

namespace game_builds {
namespace fs = std::filesystem;
using run_context::Folders;
using shared_enums::GameArchitecture;
namespace {

// Stands between the tag and the process id, as in ".1.2.removing-4711-0". The listing hides names
// by it and the sweep finds leftovers by it, so folders set aside for deletion must carry it.
constexpr std::string_view removing_mark = ".removing-";

// The launcher's own names in the versions folder: a build set aside by a
// removal or a reinstall, an install or an import not finished. Any other
// name, hidden or not, is the player's and is listed.
bool is_launcher_aside_name(std::string_view name) {
    if (!name.starts_with('.')) return false;
    return name == ".importing" || name.ends_with(".partial") || name.find(replaced_mark) != std::string_view::npos ||
           name.find(removing_mark) != std::string_view::npos;
}

bool is_file(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

std::optional<GameArchitecture> machine_architecture(const fs::path& program) {
    auto machine = platform::elf_machine(program);
    if (!machine) return std::nullopt;
    // Any machine the reader reports other than X64 counts as Arm64; a program it can't read gives
    // none.
    return *machine == platform::Machine::X64 ? GameArchitecture::X64 : GameArchitecture::Arm64;
}

base::Result<void> remove_tree_from_disk(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    // A path that is already gone counts as removed, so repeating a removal succeeds.
    if (ec && ec != std::errc::no_such_file_or_directory) return base::fail(base::file_error(path, ec.value()));
    return {};
}

// Deletes with `attempts` tries `pause` apart; "not found" is done.
base::Result<void> delete_with_retries(const fs::path& path, const Removal& removal) {
    base::Result<void> last;
    for (int attempt = 0; attempt < removal.attempts; ++attempt) {
        // The wait comes before each try but the first: 3 attempts pause at most twice, and the
        // last failure is returned without a further wait.
        if (attempt > 0) removal.wait(removal.pause);
        last = removal.remove_tree(path);
        if (last || last.error().not_found()) return {};
    }
    return last;
}

}  // namespace

std::vector<std::string> list_installed_builds(const fs::path& folder) {
    std::vector<std::string> tags;
    std::error_code ec;
    fs::directory_iterator entries(folder, ec), end;
    for (; !ec && entries != end; entries.increment(ec)) {
        std::string name = entries->path().filename().native();
        if (is_launcher_aside_name(name) || !base::is_utf8(name)) continue;
        auto marker = platform::entry_info(entries->path() / installed_marker);
        // The marker's presence is enough and its content is not read. An entry that can't be
        // looked at counts as not installed.
        if (!marker || marker->kind == platform::EntryKind::Missing) continue;
        tags.push_back(std::move(name));
    }
    // Callers take front() as the newest build, so the order must stay descending. Tags that
    // compare equal keep the order of the directory.
    std::ranges::stable_sort(tags, [](const std::string& a, const std::string& b) { return compare_versions(a, b) > 0; });
    return tags;
}

std::vector<std::string> installed_versions(const Folders& folders) { return list_installed_builds(folders.versions()); }

std::string not_installed_text(std::string_view tag) { return fmt::format("{} is not installed.", tag); }

std::string no_version_installed_text() {
    // Advice to install is only worth giving where an install can succeed:
    // a build without release keys refuses every download it cannot check.
    // The key lines are only looked for, not decoded: that would open libsodium for a message.
    const ReleaseTrust trust = built_in_release_trust();
    // Blank lines and lines starting with # are no keys, so a key text made only of comments
    // counts as having none. A presigned text that isn't blank is enough by itself to get the
    // advice to install.
    const bool keys = std::ranges::any_of(base::split_lines(trust.keys), [](std::string_view raw) {
        const auto line = base::unicode::trim(raw);
        return !line.empty() && !line.starts_with('#');
    });
    if (!keys && base::unicode::trim(trust.presigned).empty())
        return std::string(i18n::translate(
            "No version is installed yet, and this build can't install Torvane releases: it has no release key "
            "built in to check them. A launcher from Torvane's own releases can install them."));
    return fmt::format("{} {}", i18n::translate("No version is installed yet."),
                       i18n::translate("Run `torvane-launcher install latest` to get one."));
}

base::Result<void> mark_auto_installed(const Folders& folders, std::string_view tag) {
    const fs::path folder = folders.version(tag);
    // Checked first, so the note never lands in a folder that isn't a finished build.
    if (!is_file(folder / installed_marker)) return base::fail(not_installed_text(tag));
    return platform::write_atomically(folder / auto_installed_marker, "");
}

std::string write_installed_architecture(const InstalledGameArchitecture& record) {
    json::Writer writer;
    json::Codec<InstalledGameArchitecture>::write(writer, record);
    return writer.take();
}

std::optional<InstalledGameArchitecture> read_installed_architecture(const Folders& folders, std::string_view tag) {
    const fs::path folder = folders.version(tag);
    auto text = platform::read_text(folder / architecture_file);
    // Without a record file the answer is none, even if the program could be inspected.
    if (!text) return std::nullopt;
    if (auto record = json::decode_text<InstalledGameArchitecture>(*text)) return *record;
    // A record that doesn't decode is replaced by what the client program's own header says. What
    // was requested is then unknown, so both fields get that machine.
    auto machine = machine_architecture(folder / platform::client_program);
    if (!machine) return std::nullopt;
    return InstalledGameArchitecture{*machine, *machine};
}

std::string architecture_display_name(GameArchitecture architecture) {
    switch (architecture) {
    // Leaves the switch for the shared text below, which also serves a value outside the enum.
    case GameArchitecture::Auto: break;
    case GameArchitecture::X64: return "x64";
    case GameArchitecture::Arm64: return "ARM64";
    }
    return std::string(i18n::translate("Automatic"));
}

base::Result<void> check_game_architecture(const Folders& folders, std::string_view tag,
                                               std::optional<std::string> host) {
    // An absent host compares unequal too, so the check passes for everything but "aarch64".
    if (host != "aarch64") return {};
    const GameArchitecture selected = settings::load_settings(folders).game_architecture;
    if (selected == GameArchitecture::Auto) return {};
    auto record = read_installed_architecture(folders, tag);
    // Either field may match: a record with Arm64 requested and an X64 binary passes for both
    // settings. With no record the check fails and names the installed build as unknown.
    if (record && (record->requested == selected || record->binary == selected)) return {};
    const std::string installed =
        record ? architecture_display_name(record->binary) : std::string(i18n::translate("Unknown"));
    return base::fail(i18n::translate_with(
        "This version has a {installed} game build, but Settings selects {selected}. Install the selected build from "
        "Versions before launching.",
        {{"installed", installed}, {"selected", architecture_display_name(selected)}}));
}

base::Result<void> ensure_native_build_architecture(const Folders& folders, std::optional<std::string> host) {
    // Only an explicit Arm64 setting on an aarch64 host is refused; Auto passes.
    if (host == "aarch64" && settings::load_settings(folders).game_architecture == GameArchitecture::Arm64)
        return base::fail(std::string(i18n::translate(
            "Native mods cannot build for the selected ARM64 game yet. The available compiler builds x64 only.")));
    return {};
}

base::Result<std::string> resolve_game_version(const Folders& folders, std::optional<std::string_view> tag) {
    const auto installed = installed_versions(folders);
    auto is_installed = [&](std::string_view t) { return std::ranges::find(installed, t) != installed.end(); };
    // A tag that was asked for never falls back to another build.
    if (tag) {
        if (is_installed(*tag)) return std::string(*tag);
        return base::fail(not_installed_text(*tag));
    }
    // A selection whose build is gone is passed over and the setting stays as it is: with 1.3 and
    // 1.2 installed and 1.1 selected, the result is 1.3.
    if (auto selected = settings::load_settings(folders).selected; selected && is_installed(*selected)) return *selected;
    if (!installed.empty()) return installed.front();
    return base::fail(no_version_installed_text());
}

std::uint32_t version_api_level(const Folders& folders, std::string_view tag, const ApiLevelScan& scan) {
    // Client programs are large, so a level is kept, but only for the program
    // file it was read from (its path, size and write time): a long-lived
    // process sees a build reinstalled under its tag, and a program that could
    // not be read is read again at the next call.
    struct Kept {
        std::filesystem::path program;
        std::uint64_t size = 0;
        std::int64_t modified_ns = 0;
        std::uint32_t level = 0;
    };
    static std::mutex lock;
    static std::vector<Kept> kept;
    const auto program = folders.version(tag) / platform::client_program;
    // Looked at before the read: a change while it reads shows as another stamp next time.
    const auto info = platform::entry_info(program);
    const bool keepable = info && info->kind == platform::EntryKind::File;
    // Held through the read and the scan, so a second caller for the same unchanged program waits
    // and finds the kept level instead of reading it again. The lock isn't recursive: `scan` must
    // not call back into this function.
    std::lock_guard guard(lock);
    const auto same = [&](const Kept& k) { return k.program == program; };
    if (keepable)
        for (const auto& k : kept)
            if (same(k) && k.size == info->size && k.modified_ns == info->modified_ns) return k.level;
    // The whole file is scanned, as the mark may be anywhere.
    auto bytes = platform::read_bytes(program, std::uint64_t{4} << 30);
    // 0 stands both for a program that couldn't be read and for a scan that found no level. Only
    // the first is left out of the kept list below.
    const std::uint32_t level = scan(bytes ? std::string_view(*bytes) : std::string_view()).value_or(0);
    // Drops the entry with the old stamp, so a program has at most one. After a failed read
    // nothing takes its place.
    std::erase_if(kept, same);
    if (keepable && bytes) kept.push_back({program, info->size, info->modified_ns, level});
    return level;
}

std::optional<std::uint32_t> current_api_level(const Folders& folders, const ApiLevelScan& scan) {
    const auto installed = installed_versions(folders);
    if (installed.empty()) return std::nullopt;
    auto selected = settings::load_settings(folders).selected;
    // The same choice as `resolve_game_version` makes without a tag; the two must stay in step, or
    // the level would belong to another build than the one launched.
    const bool use_selected = selected && std::ranges::find(installed, *selected) != installed.end();
    return version_api_level(folders, use_selected ? *selected : installed.front(), scan);
}

Removal default_removal(std::function<bool(const fs::path&)> in_use) {
    // Only the three callbacks are given here; the number of attempts and the pause keep the
    // struct's defaults.
    return Removal{std::move(in_use), remove_tree_from_disk,
                   [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

base::Result<void> remove_game_version(const Folders& folders, std::string_view tag, const Removal& removal) {
    const auto installed = installed_versions(folders);
    // Only a listed tag goes further, so text such as "../x" doesn't become a path to delete.
    if (std::ranges::find(installed, tag) == installed.end()) return base::fail(not_installed_text(tag));
    // Called without a test for an empty function, so the caller must always supply `in_use`.
    if (removal.in_use(folders.version(tag))) return base::fail(fmt::format("{} is running. Quit it first.", tag));
    TORVANE_TRY(remove_version_folder(folders, tag, removal));
    if (settings::load_settings(folders).selected != tag) return {};
    // Listed again after the removal, so front() is the newest build that remains.
    const auto left = installed_versions(folders);
    return settings::change_settings(folders, [&](settings::Settings& now) -> base::Result<void> {
        // Tested again inside the change, as the selection may have moved since it was read above;
        // a newer choice is left alone. With no build left the selection is cleared.
        if (now.selected == tag) now.selected = left.empty() ? std::nullopt : std::optional(left.front());
        return {};
    });
}

base::Result<void> remove_version_folder(const Folders& folders, std::string_view tag, const Removal& removal) {
    forget_resources_state();
    const fs::path versions = folders.versions();
    // Runs before this build gets its own removing name, so it meets only leftovers of other
    // removals.
    sweep_removed_builds(versions, removal);
    const fs::path folder = versions / tag;
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep two launchers, or two removals in one process, from
    // choosing the same name. Staying inside the versions folder lets a plain rename do the move.
    const fs::path aside = versions / fmt::format(".{}{}{}-{}", tag, removing_mark, platform::own_pid(), counter++);
    std::error_code ec;
    fs::rename(folder, aside, ec);
    // Already gone, perhaps through another removal, which is the wanted result.
    if (ec == std::errc::no_such_file_or_directory) return {};
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    // Set aside, the build no longer counts; its marker goes first all the same.
    (void)platform::remove_file(aside / installed_marker);
    // If every try fails the error is returned, but the tag has already left the listing, and the
    // next removal's sweep tries the remains again.
    return delete_with_retries(aside, removal);
}

void recover_replaced_builds(const fs::path& versions) {
    std::error_code ec;
    // Gathered first and handled afterwards, since it is unspecified whether a directory iterator
    // sees entries renamed or deleted during the walk.
    std::vector<std::pair<fs::path, std::string>> left;  // the folder and its tag
    for (fs::directory_iterator entries(versions, ec), end; !ec && entries != end; entries.increment(ec)) {
        const std::string name = entries->path().filename().native();
        const auto mark = name.find(replaced_mark);
        // Position 0 is the dot, so a mark at 1 would leave an empty tag.
        if (!name.starts_with('.') || mark == std::string::npos || mark < 2) continue;
        std::string_view rest = std::string_view(name).substr(mark + replaced_mark.size());
        const auto dash = rest.find('-');
        std::uint32_t pid = 0;
        const auto digits = rest.substr(0, dash);
        // Everything between the mark and the first dash must be digits: "4711-0" gives process
        // 4711, while "47x-0", "-0" and "4711" are skipped.
        if (dash == std::string_view::npos || digits.empty() ||
            std::from_chars(digits.data(), digits.data() + digits.size(), pid).ptr != digits.data() + digits.size())
            continue;
        // If the id now belongs to an unrelated process, the folder simply waits for a later call.
        if (platform::process_exists(pid)) continue;  // a reinstall still under way
        std::string tag = name.substr(1, mark - 1);
        // The tag comes from a folder name and is about to become a path again, so it must be a
        // single plain step.
        if (is_plain_tag(tag)) left.emplace_back(entries->path(), std::move(tag));
    }
    for (const auto& [aside, tag] : left) {
        const fs::path target = versions / tag;
        auto info = platform::entry_info(target);
        // When the target's state can't be told, both folders stay as they are.
        if (!info) continue;
        // The reinstall did finish, so the build set aside is surplus.
        if (info->kind != platform::EntryKind::Missing && is_file(target / installed_marker)) {
            (void)remove_tree_from_disk(aside);
            continue;
        }
        // The new build never got its mark: it goes, and the old one comes back.
        if (info->kind != platform::EntryKind::Missing) {
            // This counter is separate from the one in `remove_version_folder`; the "r" before the
            // number keeps names from the two apart when both stand at 0.
            static std::atomic<unsigned> counter{0};
            const fs::path unmarked =
                versions / fmt::format(".{}{}{}-r{}", tag, removing_mark, platform::own_pid(), counter++);
            // Moved under a removing name first, so if the deletion is cut short the next sweep
            // finishes it. If the move fails, the old build stays set aside for a later call.
            if (!platform::rename_no_replace(target, unmarked)) continue;
            (void)remove_tree_from_disk(unmarked);
        }
        (void)platform::rename_no_replace(aside, target);
    }
}

void sweep_removed_builds(const fs::path& versions, const Removal& removal) {
    std::error_code ec;
    fs::directory_iterator entries(versions, ec), end;
    // Collected before deleting, for the same reason as in `recover_replaced_builds`.
    std::vector<fs::path> leftovers;
    for (; !ec && entries != end; entries.increment(ec)) {
        const std::string name = entries->path().filename().native();
        if (name.starts_with('.') && name.find(removing_mark) != std::string::npos) leftovers.push_back(entries->path());
    }
    // One try each, with errors dropped: a leftover that can't be deleted now must not block the
    // removal in hand, and is met again at the next sweep.
    for (const auto& leftover : leftovers) (void)removal.remove_tree(leftover);
}

}  // namespace game_builds
