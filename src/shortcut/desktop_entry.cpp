/*
 * Saves the changed desktop_entry setting first, then removes or installs the menu entry to match.
 * A failed save leaves the menu untouched; a failed menu step returns its error with the new
 * setting already saved.
 */
#include "settings/settings.hpp"
#include "shortcut/shortcut.hpp"

namespace shortcut {

platform::Result<DesktopEntryOutcome> desktop_entry(const DesktopEntryRequest& request) {
    auto settings = settings::load_settings();
    settings.desktop_entry = !request.remove;
    if (auto saved = settings::save_settings(settings); !saved) return platform::fail(saved.error());
    if (request.remove) {
        if (auto removed = remove_menu_entry(); !removed) return platform::fail(removed.error());
        return DesktopEntryOutcome::Removed;
    }
    if (auto installed = install_menu_entry(request.program); !installed) return platform::fail(installed.error());
    return DesktopEntryOutcome::InMenu;
}

}  // namespace shortcut
