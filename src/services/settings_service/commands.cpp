// The `settings` and `game-args` commands: a change read, checked and saved
// as one step.
#include "http_agent/http_agent.hpp"
#include "settings/settings.hpp"
#include "settings_service/settings_service.hpp"

namespace settings_service {
using settings::Settings;

base::Result<Settings> change_setting(const ApplyContext& context, std::string_view key, std::string_view value,
                                      http_agent::Session* session) {
    // Applied to the file as it is now, so a change saved meanwhile by another run stays.
    Settings record;
    TORVANE_TRY(settings::change_settings(context.folders, [&](Settings& now) -> base::Result<void> {
        TORVANE_TRY(apply_setting(now, key, value, context));
        record = now;
        return {};
    }));
    if (session) http_agent::set_session_proxy(*session, record.proxy);
    return record;
}

base::Result<Settings> change_game_args(const run_context::Folders& folders, const std::optional<std::string>& args) {
    Settings record = settings::load_settings(folders);
    if (args) {
        TORVANE_TRY(settings::change_settings(folders, [&](Settings& now) -> base::Result<void> {
            now.game_args = *args;
            record = now;
            return {};
        }));
    }
    return record;
}

}  // namespace settings_service
