// The window's segmented choices: for each place its options, which one is
// current and what a click changes. The page state they read and set is part
// of the Launcher record; page operations that start work are the services'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "glass_ui/segmented.hpp"
#include "settings/record.hpp"
#include "shared_enums/shared_enums.hpp"

namespace launcher_view {

// The create-a-server dialog's choices while it is open.
struct CreateServerChoices {
    bool new_world = true;
    std::string game_mode = "survival";
    std::string difficulty = "normal";
    bool friends_only = true;
    // The glass dialog's players, added one name at a time.
    std::vector<std::string> players;
};

// What the pages with a choice keep between frames.
struct ChoicePages {
    std::uint8_t pack_filter = 255;  // 255: every pack
    bool project_open = false;
    bool project_has_gallery = false;
    std::uint8_t project_tab = 0;  // 0 description, 1 gallery, 2 versions
    std::uint8_t server_tab = 0;   // 0 overview, 1 players, 2 settings, 3 backups
    std::optional<std::string> server_armed_key;  // a two-click confirmation waiting for its second click
    std::optional<std::string> native_message;    // the native build panel's line
    bool skin_slim = false;
    shared_enums::SourceId mods_source = shared_enums::SourceId::Torvane;
    std::optional<CreateServerChoices> create_server;  // set while the dialog is open
    std::size_t agent_client = 0;
    std::optional<std::string> agent_status;
    bool agent_copied = false;
};

// The work a choice starts elsewhere; each page fills in its own.
class ChoiceServices {
public:
    virtual ~ChoiceServices() = default;
    virtual void reset_pack_list() = 0;
    // Drops the loaded release list and fetches it again in the background.
    virtual void refetch_releases() = 0;
    // Clears the search state and results and starts a new search.
    virtual void start_mod_search() = 0;
    virtual std::string server_setting_text(std::string_view section, std::string_view key) = 0;
    virtual void set_server_setting(std::string_view dotted_key, std::string_view value) = 0;
    // The offline player's arm model, kept with the skin in accounts.json.
    virtual base::Result<void> store_skin_model(bool slim) = 0;
    // The palette from the settings now, not before the next frame.
    virtual void recompute_palette() = 0;
};

// The parts of the Launcher a change action reaches.
struct ChoiceContext {
    settings::Settings& settings;
    // Writes settings.json: the Launcher's `save_settings` in its data root.
    std::function<base::Result<void>(const settings::Settings&)> save_settings;
    ChoicePages& pages;
    ChoiceServices& services;
    bool& palette_dirty;
    // The last failed write, for the window to show; the new value stays in memory.
    std::optional<std::string>& message;
};

template <class T>
struct Place {
    std::string_view id;
    std::vector<glass_ui::Choice<T>> options;
    T current;
    std::function<void(ChoiceContext&, const T&)> change;
};

// The places, each read from the state as it is at this frame.
Place<std::uint8_t> pack_filter_choice(const ChoicePages& pages);
Place<std::optional<std::string>> theme_choice(const settings::Settings& settings);
Place<std::uint8_t> project_tab_choice(const ChoicePages& pages);
Place<std::uint8_t> server_tab_choice(const ChoicePages& pages);
// "settings-native-profile" on the settings page, "native-profile" in the native build panel.
Place<shared_enums::Profile> native_profile_choice(std::string_view id, const settings::Settings& settings);
Place<shared_enums::Model> skin_model_choice(const ChoicePages& pages);
Place<shared_enums::Appearance> appearance_choice(const settings::Settings& settings);
Place<shared_enums::WhilePlaying> while_playing_choice(const settings::Settings& settings);
Place<shared_enums::GameArchitecture> game_architecture_choice(const settings::Settings& settings);
Place<shared_enums::SourceId> mods_source_choice(const ChoicePages& pages);
Place<std::string> create_world_choice(const ChoicePages& pages);
Place<std::string> create_mode_choice(const ChoicePages& pages);
Place<std::string> create_who_choice(const ChoicePages& pages);
// A hosted server's setting "section.key" as a choice (the server page's "set-mode" for
// "world.game_mode", "set-difficulty" for "world.difficulty"). The current text is the
// services' (the pending edit, else the stored value); the first option equal to it is
// selected, none when no option is. A click records the option's value as the pending edit.
Place<std::string> server_choice_setting(ChoiceServices& services, std::string_view id_prefix, std::string setting,
                                         std::vector<glass_ui::Choice<std::string>> options);
// Splits at the first dot; a name without one has an empty section and key.
std::pair<std::string_view, std::string_view> split_setting_name(std::string_view setting);
// The game modes and difficulties, for the hosted server and the create-a-server dialog.
const std::vector<glass_ui::Choice<std::string>>& server_mode_options();
const std::vector<glass_ui::Choice<std::string>>& server_difficulty_options();
// One option per client display name, in the list's order; the names outlive the place.
Place<std::size_t> agent_client_choice(const ChoicePages& pages, std::span<const std::string> client_names);

// settings.json written, a failure kept in the context's message.
void save_choice_settings(ChoiceContext& c);

// The Launcher as a click finds it: gone once the window has closed.
class ChoiceView {
public:
    virtual ~ChoiceView() = default;
    virtual ChoiceContext choice_context() = 0;
    virtual void redraw() = 0;
};

// A place drawn for one frame: its tray, and one click per option that runs
// the change with that option's value. A click after the view is gone does nothing.
struct DrawnChoice {
    glass_ui::Tray tray;
    std::vector<std::function<void()>> clicks;
};

template <class T>
DrawnChoice draw_choice(const Place<T>& place, const appearance::Palette& palette, std::weak_ptr<ChoiceView> view) {
    DrawnChoice drawn;
    drawn.tray = glass_ui::segmented_choice<T>(place.id, place.options, place.current, palette);
    drawn.clicks.reserve(place.options.size());
    for (const auto& option : place.options)
        drawn.clicks.push_back([view, value = option.value, change = place.change] {
            const std::shared_ptr<ChoiceView> live = view.lock();
            if (!live) return;
            ChoiceContext c = live->choice_context();
            change(c, value);
            live->redraw();
        });
    return drawn;
}

}  // namespace launcher_view
