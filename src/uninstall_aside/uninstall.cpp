/*
 * Uninstalls the launcher for the current user: running copies are ended first, then shortcuts,
 * registry keys, program files and, on request, the data folders go. Once the registration is
 * found, a failed removal doesn't stop the run; the helpers add its text to one list, which the
 * caller gets back. The registration supplies the install folder, so it is read before its keys
 * are deleted, and shortcuts are matched against the program path built from that folder.
 */
#include "uninstall_aside/uninstall_aside.hpp"

#include <cerrno>
#include <system_error>
#include <unistd.h>

#include <fmt/format.h>

#include "shortcut/shortcut.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/registry.hpp"
#include "platform/text.hpp"

namespace fs = std::filesystem;
using install::SetupStep;
using platform::registry::Hive;

namespace uninstall_aside {
namespace {

void report(const install::ProgressSink& progress, SetupStep step, float fraction) {
    if (progress) progress(step, fraction);
}

// A path ending in a slash has an empty filename, so "/srv/torvane-launcher/" is first cut to its
// parent path and still yields "torvane-launcher".
std::string last_name(const fs::path& path) {
    fs::path p = path;
    if (p.filename().empty() && p.has_parent_path()) p = p.parent_path();
    return p.filename().string();
}

// Asks each process to end, polls up to 30 times at 250 ms (7.5 seconds), then forces those still
// listed and waits another 500 ms. Without a running_launchers callback nothing is stopped.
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
    // A key that is already absent counts as done; other errors are noted.
    if (!deleted && !deleted.error().not_found()) items.push_back(fmt::format("HKCU\\{}: {}", key, deleted.error().message()));
}

// A data root may go only when it is the launcher's own folder (by its name,
// or for the build root by lying inside the launcher root) and holds neither
// the game's data nor the home folder.
bool own_data_folder(const fs::path& root, const Context& context, bool inside_launcher_root_counts) {
    // The name is compared without regard to ASCII case, on the last path component only.
    const bool named = platform::ascii_iequal(last_name(root), "torvane-launcher");
    const bool inside = inside_launcher_root_counts && platform::path_within(root, context.launcher_root);
    if (!named && !inside) return false;
    // Refuses a root that contains the game's data: with root "/srv/torvane-launcher" and game
    // root "/srv/torvane-launcher/game", removing the first would take the second along. The home
    // folder check below works the same way.
    if (!context.game_root.empty() && platform::path_within(context.game_root, root)) return false;
    if (auto home = platform::home_folder(); home && platform::path_within(*home, root)) return false;
    return true;
}

}  // namespace

// Tells whether a shortcut starts this very program, so that one belonging to another install is
// kept. An unreadable file counts as no match.
bool shortcut_points_to(const fs::path& shortcut, const fs::path& program) {
    auto bytes = platform::read_bytes(shortcut);
    if (!bytes) return false;
    if (shortcut.extension() == ".desktop") {
        auto try_exec = shortcut::desktop_string_escape(program.string());
        if (!try_exec) return false;
        const std::string line = "\nTryExec=" + *try_exec + "\n";
        // The newline put in front lets the entry match on the file's first line too. Matching the
        // whole line keeps "/opt/app" from matching "/opt/app2".
        return ("\n" + *bytes).find(line) != std::string::npos;
    }
    // Other shortcuts are binary, so the path is searched for as UTF-16LE bytes anywhere in the
    // file.
    return bytes->find(shortcut::utf16le(program.string())) != std::string::npos;
}

void remove_file_noting(const fs::path& path, std::vector<std::string>& items) {
    // A file that is already gone is no failure. unlink removes a symbolic link itself, not its
    // target.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        items.push_back(platform::file_error_text(path, errno));
}

void remove_tree_noting(const fs::path& path, std::vector<std::string>& items) {
    std::error_code ec;
    // The link itself is looked at, so a dangling symbolic link still counts as present and is
    // removed.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found || ec) return;
    fs::remove_all(path, ec);
    if (ec) items.push_back(platform::file_error_text(path, ec.value()));
}

platform::Result<std::vector<std::string>> uninstall_launcher(const Context& context, bool remove_data,
                                                              const install::ProgressSink& progress) {
    auto registration = install::read_registration(context.store);
    // This is the only failure returned as an error; later ones go into the list.
    if (!registration) return platform::fail(std::string(not_installed_text));
    const fs::path folder = registration->install_dir;
    stop_other_launchers(context, progress);
    install::clear_step_aside_copies();

    const fs::path program = folder / platform::launcher_program;
    std::vector<std::string> items;
    report(progress, SetupStep::MakingShortcuts, 0.15f);
    if (auto menu = install::start_menu_shortcut_path(); menu && shortcut_points_to(*menu, program))
        remove_file_noting(*menu, items);
    if (auto desktop = shortcut::desktop_folder()) {
        std::error_code ec;
        for (fs::directory_iterator it(*desktop, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            // The extension only narrows the candidates; the shortcut's content decides.
            if ((platform::ascii_iequal(ext, ".lnk") || ext == ".desktop") && shortcut_points_to(it->path(), program))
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

    report(progress, SetupStep::RegisteringWithWindows, 0.3f);
    delete_key_noting(context, install::uninstall_key, items);
    delete_key_noting(context, install::launcher_key, items);
    if (auto parent = context.store.open_key(Hive::CurrentUser, "Software\\Torvane")) {
        auto subkeys = parent->subkeys();
        auto values = parent->values();
        // The parent key goes only when both reads succeeded and found it empty, so values or
        // subkeys kept there by anything else survive.
        if (subkeys && subkeys->empty() && values && values->empty())
            (void)context.store.delete_key(Hive::CurrentUser, "Software\\Torvane");
    }

    // This system removes a running program's file without moving it aside first.
    report(progress, SetupStep::RemovingFiles, 0.55f);
    {
        const std::string name(platform::launcher_program);
        std::error_code ec;
        // Names are collected before deletion, so the folder doesn't change while it is being
        // iterated.
        std::vector<fs::path> files;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            // For a program named "p" this takes "p" and "p.old" but leaves "p2" and unrelated
            // files.
            if (entry == name || entry.starts_with(name + ".")) files.push_back(it->path());
        }
        for (const auto& file : files) remove_file_noting(file, items);
    }
    // rmdir removes only an empty folder, so files not taken above keep it in place.
    if (::rmdir(folder.c_str()) != 0) {
        int code = errno;
        std::error_code ec;
        bool gone = fs::symlink_status(folder, ec).type() == fs::file_type::not_found;
        // The folder's own error is added only when nothing was noted before it; a folder already
        // gone adds none.
        if (!gone && items.empty()) items.push_back(platform::file_error_text(folder, code));
    }

    if (remove_data) {
        report(progress, SetupStep::RemovingData, 0.8f);
        // The launcher root must pass by name, as lying inside itself is no proof. If it is
        // refused, the build root is left alone too.
        if (!own_data_folder(context.launcher_root, context, false)) {
            items.push_back(fmt::format("{} (not the launcher's own folder)", platform::display(context.launcher_root)));
        } else {
            remove_tree_noting(context.launcher_root, items);
            if (!context.build_root.empty()) {
                // The build root may have any name if it lies inside the launcher root; it may
                // already have gone with it, which remove_tree_noting accepts.
                if (own_data_folder(context.build_root, context, true)) remove_tree_noting(context.build_root, items);
                else items.push_back(fmt::format("{} (not the launcher's own folder)", platform::display(context.build_root)));
            }
        }
    }
    report(progress, SetupStep::RemovingData, 1.0f);
    return items;
}

}  // namespace uninstall_aside
