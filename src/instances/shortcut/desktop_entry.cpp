/*
 * Changes the setting that says whether the menu entry is wanted, then installs or removes the
 * entry. The setting comes first, so a failed install or removal returns its error with the
 * setting already changed.
 */
#include "settings/settings.hpp"
#include "shortcut/shortcut.hpp"

namespace shortcut {

base::Result<DesktopEntryOutcome> desktop_entry(const DesktopEntryRequest& request,
                                                    const run_context::Folders& folders) {
    TORVANE_TRY(settings::change_settings(folders, [&](settings::Settings& now) -> base::Result<void> {
        now.desktop_entry = !request.remove;
        return {};
    }));
    if (request.remove) {
        TORVANE_TRY(remove_menu_entry());
        return DesktopEntryOutcome::Removed;
    }
    TORVANE_TRY(install_menu_entry(request.program));
    return DesktopEntryOutcome::InMenu;
}

}  // namespace shortcut
