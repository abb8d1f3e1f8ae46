#include "settings/settings.hpp"
#include "shortcut/shortcut.hpp"

namespace shortcut {

base::Result<DesktopEntryOutcome> desktop_entry(const DesktopEntryRequest& request,
                                                    const backend::Folders& folders) {
    auto settings = settings::load_settings(folders);
    settings.desktop_entry = !request.remove;
    TORVANE_TRY(settings::save_settings(folders, settings));
    if (request.remove) {
        TORVANE_TRY(remove_menu_entry());
        return DesktopEntryOutcome::Removed;
    }
    TORVANE_TRY(install_menu_entry(request.program));
    return DesktopEntryOutcome::InMenu;
}

}  // namespace shortcut
