/*
 * Installs the running launcher for this user: checks the folder, takes the setup lock, copies the
 * files, writes the shortcuts and registers the result last. The first step that fails ends the
 * run with its sentence, and what earlier steps wrote stays in place. The shortcut paths are
 * optional, and an install passes over one that has no folder. The lock is held from before the
 * first file is written until the function returns.
 */
#include "install/install.hpp"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "shortcut/shortcut.hpp"
#include "platform/constants.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/process.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/file_copy.hpp"
#include "platform/folders.hpp"
#include "platform/registry.hpp"
#include "base/utf8.hpp"
#include "torvane-shader-api/check.hpp"

namespace fs = std::filesystem;

namespace install {
namespace {

std::string shortcut_name() { return fmt::format("{}.{}", product_name, shortcut::extension(shortcut::native_kind())); }

// An empty sink is allowed, as `install_launcher` defaults to one; calling an empty std::function
// would throw.
void report(const ProgressSink& progress, SetupStep step, float fraction) {
    if (progress) progress(step, fraction);
}

// The sentences here are looked up: the setup window shows them in its
// language, and the command line, which sets none, prints them in English.
std::string registry_failure(const base::Error& error) {
    return i18n::translate_with("The registry: {error}", {{"error", error.message()}});
}

}  // namespace

std::optional<fs::path> start_menu_shortcut_path() {
#if defined(_WIN32)
    auto appdata = platform::env::path("APPDATA");
    if (!appdata) return std::nullopt;
    return *appdata / "Microsoft" / "Windows" / "Start Menu" / "Programs" / shortcut_name();
#else
    auto menu = shortcut::menu_folder();
    if (!menu) return std::nullopt;
    return *menu / shortcut_name();
#endif
}

std::optional<fs::path> desktop_shortcut_path() {
    auto desktop = shortcut::desktop_folder();
    if (!desktop) return std::nullopt;
    return *desktop / shortcut_name();
}

base::Result<void> make_launcher_shortcut(const fs::path& path, const fs::path& program) {
    // The extension alone picks the format, and `shortcut_name` takes it from the system's native
    // kind, so both must agree on "lnk".
    if (path.extension() == ".lnk") return shortcut::write_lnk_shortcut(path, program, "", product_name);
    // The path is encoded twice because the two keys are read differently: Exec is a command line,
    // where the space in "Lumeric Launcher" would split an unquoted path, while TryExec holds just
    // one path. Either encoding may refuse the path, and then no file is written.
    auto exec = shortcut::desktop_exec_quote(program.string());
    auto try_exec = shortcut::desktop_string_escape(program.string());
    if (!exec || !try_exec)
        return base::fail(i18n::translate_with("{path}: the program's path holds a control character",
                                               {{"path", base::display(program)}}));
    return shortcut::write_file_replacing(
        path, fmt::format("[Desktop Entry]\nType=Application\nName={0}\nComment={1}\nExec={2}\nTryExec={3}\n"
                          "Icon=torvane\nTerminal=false\nCategories=Game;\nStartupWMClass=torvane-launcher\n",
                          product_name, shortcut::launcher_comment(), *exec, *try_exec));
}

void clear_step_aside_copies() {
    constexpr std::string_view prefix = "torvane-launcher-uninstall-";
    const std::string own = fmt::format("{}{}{}", prefix, platform::own_pid(), platform::exe_suffix);
    const fs::path temp = platform::temp_folder();
    std::error_code ec;
    // A folder that cannot be opened or read further just ends the loop, since this clean-up must
    // not stop an install.
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The prefix is 27 bytes long, so names of 26 or fewer cannot match. This process's own
        // name is left alone, as that copy may be the program now running.
        if (name.size() <= 26 || !name.starts_with(prefix) || name == own) continue;
        // Only this user's plain files: a shared temporary folder holds others' too.
        if (!platform::is_own_plain_file(it->path())) continue;
        (void)platform::remove_file(it->path());
    }
}

// The root folder is created first because the lock file lives in it. With no time limit given,
// the call waits for another run to finish. The caller must keep the returned lock for as long as
// its changes last.
base::Result<platform::ChangeLock> lock_installation(const platform::registry::Store& store) {
    TORVANE_TRY(platform::create_folders(store.root()));
    auto lock = platform::lock_for_change(store.root() / "@setup", std::nullopt);
    if (!lock) return base::fail(registry_failure(lock.error()));
    return lock;
}

base::Result<fs::path> install_launcher(const platform::registry::Store& store, const fs::path& chosen,
                                            bool desktop_shortcut, const ProgressSink& progress) {
    std::error_code ec;
    // The registration and the shortcuts name the folder exactly: an absolute
    // path (never one that depends on the folder this process runs in) whose
    // bytes are text as the registry store keeps it.
    const fs::path folder = fs::absolute(chosen, ec);
    if (ec) return base::fail(base::file_error(chosen, ec.value()));
    if (!base::is_utf8(folder.native()))
        return base::fail(i18n::translate_with(
            "{folder} cannot be registered exactly: choose a folder whose name is valid UTF-8.",
            {{"folder", base::display(folder)}}));
    // The running program is the source of the copy, so the install ends here if its path cannot
    // be found.
    TORVANE_TRY_ASSIGN(const fs::path running, platform::executable_path());
    clear_step_aside_copies();
    // Drops a trailing separator for the check below: "/opt/x/" becomes "/opt/x" and passes, while
    // "/" stays the root and is refused.
    fs::path last = folder;
    if (last.filename().empty() && last.has_parent_path()) last = last.parent_path();
    if (last.filename().empty() || last == last.root_path())
        return base::fail(i18n::translate_with("{folder} is not a folder to install in.",
                                               {{"folder", base::display(folder)}}));

    const fs::path program = folder / platform::launcher_program;
    // Held by name to the end of the function; a temporary would release the lock at once. It
    // comes after the folder checks, so a refused folder never waits for another run.
    TORVANE_TRY_ASSIGN(const auto held, lock_installation(store));
    report(progress, SetupStep::CopyingFiles, 0.05f);
    fs::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    // When the launcher already runs from the chosen folder there is nothing to copy, but its
    // shortcuts and registration are still written anew.
    if (!same_path(running, program)) {
        // Without its translator the installed program could check no shader pack.
        const fs::path translator = folder / translator_folder;
        // A translator already at its target is not copied onto itself. This copy precedes the
        // program files, so its failure leaves an installed program untouched.
        if (auto in_use = torvane_shader_api::translator_folder(); in_use && !same_path(*in_use, translator))
            if (auto copied = copy_folder_replacing(*in_use, translator); !copied)
                return base::fail(fmt::format("{}: {}", base::display(translator), copied.error().message()));
        // The module goes first: a program in place always finds its window beside it.
        for (auto name = program_files.rbegin(); name != program_files.rend(); ++name) {
            const bool is_program = *name == platform::launcher_program;
            // The program is copied from the running file itself, whatever that is called, and
            // takes the launcher's name in the folder; modules are looked up by name beside it.
            const fs::path source = is_program ? running : running.parent_path() / *name, target = folder / *name;
            // Only a module may be absent. The link itself is examined, so a dangling one counts
            // as present and goes on to the copy.
            if (!is_program && fs::symlink_status(source, ec).type() == fs::file_type::not_found) continue;
            if (auto copied = copy_replacing(source, target); !copied)
                return base::fail(fmt::format("{}: {}", base::display(target), copied.error().message()));
        }
    }
    report(progress, SetupStep::MakingShortcuts, 0.6f);

    // An unwanted desktop shortcut and a system without such a folder both give an empty entry,
    // which the loop skips.
    std::optional<fs::path> shortcuts[] = {start_menu_shortcut_path(),
                                           desktop_shortcut ? desktop_shortcut_path() : std::nullopt};
    for (const auto& path : shortcuts) {
        if (!path) continue;
        // Its failures already name the shortcut's path.
        TORVANE_TRY(make_launcher_shortcut(*path, program));
    }
#if !defined(_WIN32)
    // The entries name their icon by the theme's name: it must be in the theme.
    TORVANE_TRY(shortcut::install_icons());
#endif
    report(progress, SetupStep::RegisteringWithWindows, 0.85f);
    // Registered last, so a new registration is written only once the program and its shortcuts
    // are in place.
    if (auto registered = register_installation(store, folder, program, launcher_version); !registered)
        return base::fail(registry_failure(registered.error()));
    report(progress, SetupStep::RegisteringWithWindows, 1.0f);
    return program;
}

}  // namespace install
