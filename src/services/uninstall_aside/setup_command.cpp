/*
 * Runs the quiet install and uninstall of the command line and turns their results into text and
 * an exit code. The mode read from the arguments picks the branch; a finished install prints its
 * path to out, while errors and notes about what stayed go to err. An empty result means that
 * neither mode applies, so the caller carries on.
 */
#include "uninstall_aside/uninstall_aside.hpp"
#include "platform/registry.hpp"

#include <fmt/format.h>

namespace uninstall_aside {

std::optional<int> run_setup_command(const std::vector<std::string>& args, bool setup_build,
                                     const platform::registry::Store& store,
                                     const std::function<Context()>& uninstall_context, std::string& out,
                                     std::string& err) {
    const auto mode = install::setup_mode(args, setup_build);
    const auto options = install::quiet_options(args);
    if (mode == install::SetupMode::QuietSetup) {
        std::filesystem::path folder;
        // The folder asked for wins, then that of an existing installation, so a repeated setup
        // without a folder goes to the same place, and last the default.
        if (options.dir) folder = install::install_folder_for(*options.dir);
        else if (auto location = install::installed_location(store)) folder = location->install_dir;
        else folder = install::default_install_dir();
        auto installed = install::install_launcher(store, folder, options.desktop_shortcut);
        if (!installed) {
            err += installed.error().message() + "\n";
            return 1;
        }
        out += base::display(*installed) + "\n";
        return 0;
    }
    if (mode == install::SetupMode::QuietUninstall) {
        if (!install::read_registration(store)) {
            err += std::string(not_installed_text) + "\n";
            return 1;
        }
        // Made only once a registration is found, and kept because kept_data_roots needs it after
        // the removal. uninstall_launcher reads the registration again under its lock.
        const auto context = uninstall_context();
        auto uninstalled = uninstall_launcher(context, options.remove_data);
        if (!uninstalled) {
            err += uninstalled.error().message() + "\n";
            return 1;
        }
        for (const auto& item : uninstalled->items) err += fmt::format("Not removed: {}\n", item);
        // What stays on purpose is said too, so nothing is left without a word.
        if (!options.remove_data)
            for (const auto& root : kept_data_roots(context))
                err += fmt::format("Kept the launcher's data in {}: uninstall --quiet --remove-data removes it too.\n",
                                   base::display(root));
        // Left-over items alone keep 0; a program or data left in place does not.
        return uninstalled->complete ? 0 : 1;
    }
    return std::nullopt;
}

}  // namespace uninstall_aside
