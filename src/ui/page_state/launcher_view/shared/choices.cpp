/*
 * Builds, for one frame, the options of each segmented choice, the value shown as current and the
 * action a click runs. The builders read the page state or settings as they are now, while the
 * actions capture no page state and reach it through the ChoiceContext passed at click time.
 * Actions on settings change the record in memory first, then write it through
 * save_choice_settings, and some then ask the services for follow-up work. Actions on the
 * create-a-server dialog go through one wrapper that checks the dialog is still there.
 */
#include "launcher_view/shared/choices.hpp"

#include <algorithm>

#include "list_steps/selections.hpp"
#include "themes/themes.hpp"

namespace launcher_view {
namespace {

using shared_enums::Profile;

template <class T>
using Options = std::vector<glass_ui::Choice<T>>;

// A change of the create-a-server dialog; nothing once it has closed.
std::function<void(ChoiceContext&, const std::string&)> while_dialog_open(
    void (*set)(CreateServerChoices&, const std::string&)) {
    // The dialog is looked up again at the click, because it may have closed since the tray was
    // drawn. `set` is a plain function pointer, so the lambdas passed in cannot capture anything.
    return [set](ChoiceContext& c, const std::string& value) {
        if (c.pages.create_server) set(*c.pages.create_server, value);
    };
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the reference stays valid;
// places take their own copy.
const Options<std::string>& server_mode_options() {
    static const Options<std::string> options{
        {"survival", "Survival"}, {"creative", "Creative"}, {"adventure", "Adventure"}};
    return options;
}

const Options<std::string>& server_difficulty_options() {
    static const Options<std::string> options{
        {"peaceful", "Peaceful"}, {"easy", "Easy"}, {"normal", "Normal"}, {"hard", "Hard"}};
    return options;
}

std::pair<std::string_view, std::string_view> split_setting_name(std::string_view setting) {
    // "world.game_mode" gives "world" and "game_mode"; with a second dot, "a.b.c" gives "a" and
    // "b.c". Both parts are views into the caller's text and must not outlive it.
    const auto dot = setting.find('.');
    if (dot == std::string_view::npos) return {};
    return {setting.substr(0, dot), setting.substr(dot + 1)};
}

// The place keeps `id_prefix` as a view, so the caller's text has to live as long as the place
// does.
Place<std::string> server_choice_setting(ChoiceServices& services, std::string_view id_prefix, std::string setting,
                                         Options<std::string> options) {
    const auto [section, key] = split_setting_name(setting);
    // `section` and `key` point into `setting`, so they are used here, before the action below
    // takes that string over by move.
    const std::string text = services.server_setting_text(section, key);
    const auto first = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.value == text; });
    // No option matches the empty value, so nothing shows selected.
    std::string current = first == options.end() ? std::string() : first->value;
    return {id_prefix, std::move(options), std::move(current),
            [setting = std::move(setting)](ChoiceContext& c, const std::string& value) {
                // The action passes the whole dotted name, while the read above passes section and
                // key apart.
                c.services.set_server_setting(setting, value);
            }};
}

// Without a save function this does nothing. It returns no result, so callers carry on after a
// failed write with the new value in memory, and a successful write leaves an earlier message
// standing.
void save_choice_settings(ChoiceContext& c) {
    if (!c.save_settings) return;
    if (auto saved = c.save_settings(c.settings); !saved) c.message = saved.error().message();
}

Place<std::uint8_t> pack_filter_choice(const ChoicePages& pages) {
    return {"pack-filter",
            {{255, "All"}, {0, "Ported"}, {1, "Partial"}, {2, "Not yet"}, {3, "Not needed"}},
            pages.pack_filter,
            [](ChoiceContext& c, const std::uint8_t& value) {
                // The filter is set before the reset, so a list rebuilt by the service can already
                // see the new one. Clicking the current option resets the list too.
                c.pages.pack_filter = value;
                c.services.reset_pack_list();
            }};
}

Place<std::optional<std::string>> theme_choice(const settings::Settings& settings) {
    // The option without a value comes first and stands for having no theme; the themes follow in
    // the order all_themes gives them.
    Options<std::optional<std::string>> options{{std::nullopt, "Torvane"}};
    for (const themes::LauncherTheme& theme : themes::all_themes())
        options.push_back({std::string(theme.id), theme.name});
    // Stays empty when find_theme has no match for the stored setting, so the first option shows
    // as selected.
    std::optional<std::string> current;
    if (const themes::LauncherTheme* theme = themes::find_theme(settings.theme)) current = std::string(theme->id);
    return {"launcher-theme", std::move(options), std::move(current),
            [](ChoiceContext& c, const std::optional<std::string>& value) {
                c.settings.theme = value;
                const themes::LauncherTheme* theme = themes::find_theme(value);
                // A theme brings its own accent, replacing the one set before; without a theme the
                // accent goes back to its default. Both fields change before the save, so a single
                // write holds them together.
                c.settings.accent = theme ? settings::Accent::from_theme(theme->accent) : settings::Accent{};
                save_choice_settings(c);
                // Only marks the palette as out of date, where the appearance choice has it
                // recomputed at once.
                c.palette_dirty = true;
            }};
}

Place<std::uint8_t> project_tab_choice(const ChoicePages& pages) {
    Options<std::uint8_t> options;
    // The page only knows whether there is a gallery, so 1 or 0 stands in for the number of
    // pictures. Each option's value comes from the tab itself and not from its place in the row,
    // so a tab left out does not renumber the others.
    for (const auto tab : list_steps::project_tabs(pages.project_has_gallery ? 1 : 0))
        options.push_back({static_cast<std::uint8_t>(tab), list_steps::project_tab_label(tab)});
    return {"mods-tab", std::move(options), pages.project_tab, [](ChoiceContext& c, const std::uint8_t& value) {
                // A click that arrives after the project has closed leaves the tab as it was.
                if (c.pages.project_open) c.pages.project_tab = value;
            }};
}

Place<std::uint8_t> server_tab_choice(const ChoicePages& pages) {
    return {"server-tabs",
            {{0, "Overview"}, {1, "Players"}, {2, "Settings"}, {3, "Backups"}},
            pages.server_tab,
            [](ChoiceContext& c, const std::uint8_t& value) {
                c.pages.server_tab = value;
                // Changing tabs drops a confirmation still waiting for its second click, so coming
                // back later cannot complete it with a single click.
                c.pages.server_armed_key.reset();
            }};
}

// The caller gives the id because the same choice is drawn in more than one place. What shows as
// current is the effective profile, which need not be the stored field alone.
Place<Profile> native_profile_choice(std::string_view id, const settings::Settings& settings) {
    return {id,
            {{Profile::Performance, "Performance build"}, {Profile::Dev, "Dev build"}, {Profile::Release, "Release build"}},
            settings.effective_native_profile(),
            [](ChoiceContext& c, const Profile& value) {
                c.settings.native_profile = value;
                // Cleared together with the new profile and before the save, so the written
                // settings hold both changes.
                c.settings.native_release = false;
                c.pages.native_message.reset();
                save_choice_settings(c);
            }};
}

Place<shared_enums::Model> skin_model_choice(const ChoicePages& pages) {
    using shared_enums::Model;
    return {"skin-model",
            {{Model::Classic, "Classic arms"}, {Model::Slim, "Slim arms"}},
            pages.skin_slim ? Model::Slim : Model::Classic,
            [](ChoiceContext& c, const Model& value) {
                const bool slim = value == Model::Slim;
                // Stored first, shown second: when the write fails, the early return leaves
                // `skin_slim` alone and the tray keeps the old model. The choices kept in settings
                // do the opposite and hold the new value in memory even if the save fails.
                if (auto stored = c.services.store_skin_model(slim); !stored) {
                    c.message = stored.error().message();
                    return;
                }
                c.pages.skin_slim = slim;
            }};
}

Place<shared_enums::Appearance> appearance_choice(const settings::Settings& settings) {
    using shared_enums::Appearance;
    return {"appearance",
            {{Appearance::Dark, "Dark"}, {Appearance::Light, "Light"}, {Appearance::System, "System"}},
            settings.appearance,
            [](ChoiceContext& c, const Appearance& value) {
                c.settings.appearance = value;
                save_choice_settings(c);
                // Runs after the new appearance is in the settings, and also when the save failed,
                // since the value in memory is what counts.
                c.services.recompute_palette();
            }};
}

Place<shared_enums::WhilePlaying> while_playing_choice(const settings::Settings& settings) {
    using shared_enums::WhilePlaying;
    // "hide" is an older form of minimising.
    const WhilePlaying current =
        settings.while_playing == WhilePlaying::Hide ? WhilePlaying::Minimize : settings.while_playing;
    // Hide has no option of its own, so passing it on as it is would leave nothing selected. The
    // mapping is for display only: the stored value stays Hide until a click replaces it.
    return {"while-playing",
            {{WhilePlaying::Stay, "Stay"}, {WhilePlaying::Minimize, "Minimise"}},
            current,
            [](ChoiceContext& c, const WhilePlaying& value) {
                c.settings.while_playing = value;
                save_choice_settings(c);
            }};
}

Place<shared_enums::GameArchitecture> game_architecture_choice(const settings::Settings& settings) {
    using shared_enums::GameArchitecture;
    return {"game-architecture",
            {{GameArchitecture::Auto, "Automatic"}, {GameArchitecture::X64, "x64"}, {GameArchitecture::Arm64, "ARM64"}},
            settings.game_architecture,
            [](ChoiceContext& c, const GameArchitecture& value) {
                // Clicking the current option stops here, which saves a settings write and a
                // needless fetch of the releases.
                if (c.settings.game_architecture == value) return;
                c.settings.game_architecture = value;
                save_choice_settings(c);
                c.services.refetch_releases();
            }};
}

Place<shared_enums::SourceId> mods_source_choice(const ChoicePages& pages) {
    using shared_enums::SourceId;
    return {"mods-source",
            {{SourceId::Torvane, "Torvane"}, {SourceId::Modrinth, "Modrinth"}},
            pages.mods_source,
            [](ChoiceContext& c, const SourceId& value) {
                // Choosing the same source again keeps the search and its results, which
                // start_mod_search would clear.
                if (c.pages.mods_source == value) return;
                c.pages.mods_source = value;
                c.services.start_mod_search();
            }};
}

Place<std::string> create_world_choice(const ChoicePages& pages) {
    // With no dialog open this falls back to a new world, the same default a fresh
    // CreateServerChoices has.
    const bool fresh = !pages.create_server || pages.create_server->new_world;
    return {"create-world",
            {{"new", "New world"}, {"copy", "Copy one of my worlds"}},
            fresh ? "new" : "copy",
            while_dialog_open([](CreateServerChoices& d, const std::string& v) { d.new_world = v == "new"; })};
}

Place<std::string> create_mode_choice(const ChoicePages& pages) {
    // The fallback "survival" matches the dialog's own default. The option list is copied into the
    // place, so the shared one is never changed.
    return {"create-mode", server_mode_options(), pages.create_server ? pages.create_server->game_mode : "survival",
            while_dialog_open([](CreateServerChoices& d, const std::string& v) { d.game_mode = v; })};
}

Place<std::string> create_who_choice(const ChoicePages& pages) {
    // Friends only is also the answer while no dialog is open, so the wider choice shows only when
    // the dialog holds it.
    const bool friends = !pages.create_server || pages.create_server->friends_only;
    return {"create-who",
            {{"friends", "Friends only"}, {"anyone", "Anyone with the address"}},
            friends ? "friends" : "anyone",
            while_dialog_open([](CreateServerChoices& d, const std::string& v) { d.friends_only = v == "friends"; })};
}

Place<std::size_t> agent_client_choice(const ChoicePages& pages, std::span<const std::string> client_names) {
    Options<std::size_t> options;
    options.reserve(client_names.size());
    // The value is the position in the list, not the name, so two clients with the same name
    // remain separate choices.
    for (std::size_t i = 0; i < client_names.size(); ++i) options.push_back({i, client_names[i]});
    // The stored index can be past the end when the list is shorter than before: with three names,
    // a stored 5 shows the option at 2. An empty list gives 0 with no options, and the `empty`
    // test keeps size() - 1 from wrapping round. The stored index itself is not corrected here.
    const std::size_t last = client_names.empty() ? 0 : client_names.size() - 1;
    return {"agent-client", std::move(options), std::min(pages.agent_client, last),
            [](ChoiceContext& c, const std::size_t& value) {
                c.pages.agent_client = value;
                // The status line and the copied mark were set under the earlier choice, so they
                // are dropped and do not appear beside the new one.
                c.pages.agent_status.reset();
                c.pages.agent_copied = false;
            }};
}

}  // namespace launcher_view
