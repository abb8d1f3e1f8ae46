#include <cstdio>

#include "backend/backend.hpp"
#include "cli/handlers.hpp"
#include "settings/settings.hpp"
#include "shortcut/shortcut.hpp"

namespace cli {

platform::Result<void> run_desktop_entry(const Invocation& invocation) {
    const bool remove = std::get<CliCommand::DesktopEntry>(invocation.command.value).remove;
    // The choice is recorded first, so it holds even when the menu can't be changed.
    ::Settings settings = settings::load_settings();
    settings.desktop_entry = !remove;
    TORVANE_TRY(settings::save_settings(settings));
    auto line = shortcut::run_desktop_entry(remove, backend::current_exe_path());
    TORVANE_TRY(line);
    std::fputs(line->c_str(), stdout);
    return {};
}

}  // namespace cli
