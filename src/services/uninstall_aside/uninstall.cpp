#include "uninstall_aside/uninstall_aside.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "shortcut/shortcut.hpp"
#include "platform/constants.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/registry.hpp"
#include "base/text.hpp"
#include "platform/walk.hpp"

namespace fs = std::filesystem;
using install::SetupStep;
using platform::registry::Hive;

namespace uninstall_aside {
namespace {

void report(const install::ProgressSink& progress, SetupStep step, float fraction) {
    if (progress) progress(step, fraction);
}

std::string last_name(const fs::path& path) {
    fs::path p = path;
    if (p.filename().empty() && p.has_parent_path()) p = p.parent_path();
    return p.filename().string();
}

void stop_other_launchers(const Context& context, const install::ProgressSink& progress) {
    if (!context.running_launchers) return;
    auto pids = context.running_launchers();
    if (pids.empty()) return;
    report(progress, SetupStep::Stopping, 0.05f);
    for (auto pid : pids) context.end_process(pid, false);
    for (int i = 0; i < 30 && !pids.empty(); ++i) {
        context.wait(std::chrono::milliseconds(250));
        pids = context.running_launchers();
    }
    if (pids.empty()) return;
    for (auto pid : pids) context.end_process(pid, true);
    context.wait(std::chrono::milliseconds(500));
}

void delete_key_noting(const Context& context, std::string_view key, std::vector<std::string>& items) {
    auto deleted = context.store.delete_key(Hive::CurrentUser, key);
    if (!deleted && !deleted.error().not_found()) items.push_back(fmt::format("HKCU\\{}: {}", key, deleted.error().message()));
}

// The program's files by name, letters compared in lower case: the file itself
// and every name that begins with it and a dot (the leftovers of replacing it,
// "{name}.update-{pid}", "{name}.old-{pid}-{n}", "{name}.leftovers", ...).
// Anything else in the folder is the user's.
bool is_file_of(std::string_view entry, std::string_view name) {
    if (entry.size() < name.size() || !base::ascii_iequal(entry.substr(0, name.size()), name)) return false;
    return entry.size() == name.size() || entry[name.size()] == '.';
}

bool is_program_file(std::string_view entry) {
    return std::any_of(install::program_files.begin(), install::program_files.end(),
                       [entry](std::string_view name) { return is_file_of(entry, name); });
}

// The items and refusals are looked up: the uninstaller's window lists them in
// its language, the command line (which sets none) prints them in English.
std::string not_absolute(const fs::path& path) {
    return i18n::translate_with("{path} (not an absolute path)", {{"path", base::display(path)}});
}

// The path with links followed and "." and ".." worked out, as the system
// would reach it; a missing tail is kept as written.
base::Result<fs::path> resolved(const fs::path& path) {
    if (!path.is_absolute())
        return base::fail(not_absolute(path));
    std::error_code ec;
    auto result = fs::weakly_canonical(path, ec);
    // The path last: a "{error}" in a folder's name stays as it is.
    if (ec) return base::fail(i18n::translate_with("{path} (cannot be resolved: {error})",
                                                   {{"error", base::system_text(ec.value())},
                                                    {"path", base::display(path)}}));
    return result;
}

// A within B, by this system's rule for letter case.
bool inside(const fs::path& a, const fs::path& b) {
    if constexpr (platform::file_names_ignore_case) return base::path_within(a, b);
    auto part = a.begin();
    for (const auto& name : b) {
        if (name.empty()) continue;
        while (part != a.end() && part->empty()) ++part;
        if (part == a.end() || *part != name) return false;
        ++part;
    }
    return true;
}

// The folders that a data removal must never take, nor anything holding them.
struct Protected {
    std::vector<fs::path> folders;
    std::optional<std::string> unresolved;  // a folder whose place is unknown protects everything
};

Protected protected_folders(const Context& context) {
    Protected kept;
    std::vector<fs::path> given;
    if (!context.game_root.empty()) given.push_back(context.game_root);
    if (auto home = platform::home_folder()) given.push_back(*home);
    for (const auto& folder : given) {
        auto real = resolved(folder);
        if (!real) kept.unresolved = real.error().message();
        else kept.folders.push_back(std::move(*real));
    }
    return kept;
}

// The build folder made for a launcher root whose path the build tools can't
// take (a space, a letter outside ASCII): "torvane-launcher-" and 8 hex digits.
bool is_per_user_build_folder(std::string_view name) {
    constexpr std::string_view prefix = "torvane-launcher-";
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 8) return false;
    return std::all_of(name.begin() + prefix.size(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The canonical root to remove when it is the launcher's own folder (by its
// name, or for the build root by lying inside the launcher root or by the
// per-user build folder's name) and holds
// neither the game's data nor the home folder; else the item saying why not.
base::Result<fs::path> own_data_folder(const fs::path& root, const Protected& kept,
                                           const std::optional<fs::path>& launcher_root) {
    auto real = resolved(root);
    if (!real) return base::fail(real.error());
    if (kept.unresolved) return base::fail(*kept.unresolved);
    const auto refusal =
        i18n::translate_with("{path} (not the launcher's own folder)", {{"path", base::display(root)}});
    const bool named = base::ascii_iequal(last_name(*real), "torvane-launcher");
    const bool builds = launcher_root && (inside(*real, *launcher_root) || is_per_user_build_folder(last_name(*real)));
    if (!named && !builds) return base::fail(refusal);
    for (const auto& folder : kept.folders)
        if (base::path_within(folder, *real)) return base::fail(refusal);
    return real;
}

// True when the launcher root (and the build root) went or were already gone.
bool remove_data_roots(const Context& context, std::vector<std::string>& items) {
    const auto kept = protected_folders(context);
    auto launcher = own_data_folder(context.launcher_root, kept, std::nullopt);
    if (!launcher) {
        items.push_back(launcher.error().message());
        return false;
    }
    remove_tree_noting(*launcher, items);
    if (context.build_root.empty()) return true;
    auto build = own_data_folder(context.build_root, kept, *launcher);
    if (!build) {
        items.push_back(build.error().message());
        return false;
    }
    remove_tree_noting(*build, items);
    return true;
}

}  // namespace

bool shortcut_points_to(const fs::path& shortcut, const fs::path& program) {
    auto bytes = platform::read_bytes(shortcut);
    if (!bytes) return false;
    if (shortcut.extension() == ".desktop") {
        auto try_exec = shortcut::desktop_string_escape(program.string());
        if (!try_exec) return false;
        const std::string line = "\nTryExec=" + *try_exec + "\n";
        return ("\n" + *bytes).find(line) != std::string::npos;
    }
    return bytes->find(shortcut::utf16le(program.string())) != std::string::npos;
}

void remove_file_noting(const fs::path& path, std::vector<std::string>& items) {
    if (auto removed = platform::remove_file(path); !removed && !removed.error().not_found())
        items.push_back(removed.error().message());
}

void remove_tree_noting(const fs::path& path, std::vector<std::string>& items) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found || ec) return;
    // Entry by entry from each folder's descriptor, so no link is ever followed.
    const fs::path tree = path.filename().empty() ? path.parent_path() : path;
    auto parent = platform::Folder::open(tree.has_parent_path() ? tree.parent_path() : fs::path("."), true);
    if (!parent) {
        items.push_back(base::path_error_text(path, parent.error().os_code()));
        return;
    }
    if (auto removed = parent->remove_tree(tree.filename().native()); !removed)
        items.push_back(removed.error().message());
}

std::vector<fs::path> kept_data_roots(const Context& context) {
    std::vector<fs::path> kept;
    for (const auto& root : {context.launcher_root, context.build_root}) {
        std::error_code ec;
        if (root.empty() || !fs::exists(fs::symlink_status(root, ec))) continue;
        // A build root inside the launcher root is named with it.
        if (std::any_of(kept.begin(), kept.end(), [&](const fs::path& earlier) { return inside(root, earlier); }))
            continue;
        kept.push_back(root);
    }
    return kept;
}

base::Result<Uninstalled> uninstall_launcher(const Context& context, bool remove_data,
                                                              const install::ProgressSink& progress) {
    // The uninstaller's window shows it: in its language (the command line's stays English).
    if (!install::read_registration(context.store)) return base::fail(std::string(i18n::translate(not_installed_text)));
    // Read again once no setup runs: the one that ran may have moved it.
    TORVANE_TRY_ASSIGN(const auto held, install::lock_installation(context.store));
    auto registration = install::read_registration(context.store);
    if (!registration) return base::fail(std::string(i18n::translate(not_installed_text)));
    const fs::path folder = registration->install_dir;
    stop_other_launchers(context, progress);
    install::clear_step_aside_copies();

    const fs::path program = folder / platform::launcher_program;
    Uninstalled outcome;
    auto& items = outcome.items;
    report(progress, SetupStep::MakingShortcuts, 0.15f);
    if (auto menu = install::start_menu_shortcut_path(); menu && shortcut_points_to(*menu, program))
        remove_file_noting(*menu, items);
    if (auto desktop = shortcut::desktop_folder()) {
        std::error_code ec;
        for (fs::directory_iterator it(*desktop, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if ((base::ascii_iequal(ext, ".lnk") || ext == ".desktop") && shortcut_points_to(it->path(), program))
                remove_file_noting(it->path(), items);
        }
    }
    // The instances' menu copies start the same program.
    if (auto menu = shortcut::menu_folder()) {
        std::error_code ec;
        for (fs::directory_iterator it(*menu, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.starts_with("torvane-instance-") && it->path().extension() == ".desktop" &&
                shortcut_points_to(it->path(), program))
                remove_file_noting(it->path(), items);
        }
    }
#if !defined(_WIN32)
    if (auto removed = shortcut::remove_unused_icons(); !removed) items.push_back(removed.error().message());
#endif

    report(progress, SetupStep::RegisteringWithWindows, 0.3f);
    delete_key_noting(context, install::uninstall_key, items);
    delete_key_noting(context, install::launcher_key, items);
    if (auto parent = context.store.open_key(Hive::CurrentUser, "Software\\Torvane")) {
        auto subkeys = parent->subkeys();
        auto values = parent->values();
        if (subkeys && subkeys->empty() && values && values->empty())
            (void)context.store.delete_key(Hive::CurrentUser, "Software\\Torvane");
    }
    // The keys made on the way to ours hold nothing of anyone else's once ours are gone.
    for (std::string_view key : {install::uninstall_key, install::launcher_key})
        (void)context.store.delete_empty_keys_above(Hive::CurrentUser, key);

    // This system removes a running program's file without moving it aside first.
    report(progress, SetupStep::RemovingFiles, 0.55f);
    if (!folder.is_absolute()) {
        // Never resolved against whatever folder this process happens to run in.
        items.push_back(not_absolute(folder));
        outcome.complete = false;
    } else {
        std::error_code ec;
        std::vector<fs::path> files;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (is_program_file(it->path().filename().native())) files.push_back(it->path());
            // The translator's folder and the leftovers of replacing it, whole.
            else if (is_file_of(it->path().filename().native(), install::translator_folder))
                remove_tree_noting(it->path(), items);
        }
        bool program_removed = false;
        for (const auto& file : files) {
            const std::size_t before = items.size();
            remove_file_noting(file, items);
            if (file == program) program_removed = items.size() == before;
        }
        if (files.end() == std::find(files.begin(), files.end(), program))
            items.push_back(base::path_error_text(program, ENOENT));
        if (!program_removed) outcome.complete = false;
        if (auto removed = platform::remove_empty_folder(folder); !removed) {
            bool gone = fs::symlink_status(folder, ec).type() == fs::file_type::not_found;
            if (!gone && items.empty()) items.push_back(removed.error().message());
        }
    }

    if (remove_data) {
        report(progress, SetupStep::RemovingData, 0.8f);
        auto lock = context.lock_data ? context.lock_data() : std::optional<platform::LockFile>{};
        if (!lock) {
            items.push_back(lock.error().message());
            outcome.complete = false;
        } else if (!remove_data_roots(context, items)) {
            outcome.complete = false;
        }
    }
    report(progress, SetupStep::RemovingData, 1.0f);
    return outcome;
}

}  // namespace uninstall_aside
