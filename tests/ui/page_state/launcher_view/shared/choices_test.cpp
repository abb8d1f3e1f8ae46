/*
 * Checks the option trays of the launcher's pages: which option shows as selected, what ids the
 * options carry, and what a click changes. A test builds a place from settings, page state or a
 * server setting, then passes it to draw_choice, which returns the tray and one click closure per
 * option. Clicks reach FakeLauncher through its choice_context, so their effects show up in its
 * settings, pages, message, recorded service calls and the settings.json in its temporary folder.
 * Tests that only look at the tray pass an empty view instead of a launcher.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "launcher_view/shared/choices.hpp"
#include "settings/settings.hpp"
#include "themes/themes.hpp"
#include "support/scoped.hpp"

using namespace launcher_view;
using shared_enums::Profile;

namespace {

// Records what the choices start; a hosted server's settings are stored values under
// pending edits, read pending first as the Launcher keeps them.
struct RecordingServices : ChoiceServices {
    std::vector<std::string> calls;
    std::map<std::string, std::string> stored{{"world.game_mode", "survival"}}, pending;
    // One entry per read, including reads that find nothing. The bar marks where the name was
    // split: "a|b.c" and "a.b|c" would look the same if joined by a dot.
    std::vector<std::string> asked;  // "section|key"
    void reset_pack_list() override { calls.push_back("reset packs"); }
    void refetch_releases() override { calls.push_back("fetch releases"); }
    void start_mod_search() override { calls.push_back("search"); }
    std::string server_setting_text(std::string_view section, std::string_view key) override {
        asked.push_back(std::string(section) + "|" + std::string(key));
        const std::string name = std::string(section) + "." + std::string(key);
        if (auto it = pending.find(name); it != pending.end()) return it->second;
        if (auto it = stored.find(name); it != stored.end()) return it->second;
        return "";
    }
    // Only records the edit; neither map changes, so a place built after the click still reads the
    // old value. Tests that need a pending edit put it into `pending` themselves.
    void set_server_setting(std::string_view key, std::string_view value) override {
        calls.push_back(std::string(key) + "=" + std::string(value));
    }
    base::Result<void> store_skin_model(bool slim) override {
        calls.push_back(slim ? "slim" : "classic");
        return {};
    }
    void recompute_palette() override { calls.push_back("palette"); }
};

// A Launcher as the choices see it, writing settings.json into a temporary root.
struct FakeLauncher : ChoiceView {
    support::TempDir root;
    settings::Settings settings;
    ChoicePages pages;
    RecordingServices services;
    bool palette_dirty = false;
    std::optional<std::string> message;
    int redraws = 0;

    // The save function captures `this`, so a context must not outlive its launcher. Saving goes
    // through the real settings writer, which lets a test provoke a real write error.
    ChoiceContext choice_context() override {
        return {settings, [this](const settings::Settings& s) { return settings::save_settings_to(root.path(), s); },
                pages, services, palette_dirty, message};
    }
    void redraw() override { ++redraws; }

    std::filesystem::path settings_file() const { return root / "settings.json"; }
    // Reads the file afresh on each call; a missing file gives empty text, so a search in it fails
    // instead of throwing.
    std::string settings_text() const {
        std::ifstream in(settings_file());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Resolved once on first use and shared by the tests; being static, it stays valid for whatever
// keeps the reference.
const appearance::Palette& glass() {
    static const appearance::Palette palette = appearance::resolve_appearance(
        shared_enums::Appearance::Dark, {}, appearance::WindowAppearance::Dark, std::nullopt);
    return palette;
}

std::vector<std::string> ids(const glass_ui::Tray& tray) {
    std::vector<std::string> out;
    for (const auto& o : tray.options) out.push_back(o.box.id);
    return out;
}

// Gives the text as drawn, so in the language set at that time, unlike the option ids. Nullopt
// means that no option is selected.
std::optional<std::string> selected_label(const glass_ui::Tray& tray) {
    for (const auto& o : tray.options)
        if (o.selected) return o.label.text;
    return std::nullopt;
}

// Clicks the option labelled `label` (English) of a drawn place.
template <class T>
void click(const Place<T>& place, const std::shared_ptr<FakeLauncher>& launcher, std::string_view label) {
    const DrawnChoice drawn = draw_choice(place, glass(), launcher);
    // The place's options and the drawn clicks run in parallel, so the index found in one picks
    // from the other. The match is on the place's own untranslated label.
    for (std::size_t i = 0; i < place.options.size(); ++i)
        if (place.options[i].label == label) return drawn.clicks[i]();
    // FAIL returns from this helper only; the calling test is marked failed but runs on.
    FAIL() << "no option " << label;
}

}  // namespace

TEST(Choices, OptionIdsUseTheEnglishLabelInAnyLanguage) {
    constexpr i18n::Language german = 3;
    i18n::testing::replace_catalogue(german, R"({"Players": "Spieler", "Not yet": "Noch nicht"})");
    i18n::set_language(german);
    ChoicePages pages;
    pages.server_tab = 1;
    const glass_ui::Tray servers = draw_choice(server_tab_choice(pages), glass(), {}).tray;
    const glass_ui::Tray packs = draw_choice(pack_filter_choice(pages), glass(), {}).tray;
    // The trays hold their texts already, so putting the catalogue and language back does not
    // alter what is checked below. Without it, later tests in the same process would draw in
    // German.
    i18n::testing::replace_catalogue(german, std::string(i18n::catalogue(german)));
    i18n::set_language(i18n::english);

    EXPECT_EQ(ids(servers)[1], "server-tabs-Players");
    EXPECT_EQ(selected_label(servers), "Spieler");
    EXPECT_EQ(ids(packs)[3], "pack-filter-Not yet");
    // "All" has no entry in the two-word catalogue, so it shows untranslated even though German
    // was set.
    EXPECT_EQ(selected_label(packs), "All");  // 255: every pack
}

TEST(Choices, WhatEachPlaceShowsSelected) {
    settings::Settings s;
    s.while_playing = shared_enums::WhilePlaying::Hide;
    s.native_release = true;
    s.theme = "no-such-theme";
    ChoicePages pages;
    RecordingServices services;
    services.stored["world.game_mode"] = "hardcore";
    const std::vector<std::string> clients{"Claude Code", "Codex", "Cursor", "Any MCP client"};
    pages.agent_client = 9;

    // Hide is shown as "Minimise", so the tray still has a selected option for that stored value.
    EXPECT_EQ(selected_label(draw_choice(while_playing_choice(s), glass(), {}).tray), "Minimise");
    // The release flag wins over the stored profile; once it is cleared, the default profile
    // shows, as "Performance build".
    EXPECT_EQ(selected_label(draw_choice(native_profile_choice("native-profile", s), glass(), {}).tray),
              "Release build");
    s.native_release = false;
    EXPECT_EQ(selected_label(draw_choice(native_profile_choice("native-profile", s), glass(), {}).tray),
              "Performance build");
    // A theme name that matches no theme falls back to the first option instead of leaving the
    // tray without a selection.
    EXPECT_EQ(selected_label(draw_choice(theme_choice(s), glass(), {}).tray), "Torvane");
    // Server settings have no such fallback: "hardcore" is none of the offered modes, so nothing
    // is selected.
    EXPECT_EQ(selected_label(draw_choice(server_choice_setting(services, "set-mode", "world.game_mode",
                                                               server_mode_options()),
                                         glass(), {})
                                 .tray),
              std::nullopt);
    // Index 9 is past the four clients (0 to 3), and the last one shows as selected.
    EXPECT_EQ(selected_label(draw_choice(agent_client_choice(pages, clients), glass(), {}).tray), "Any MCP client");

    // The gallery tab is offered only for a project that has one, so the tray grows from two
    // options to three.
    EXPECT_EQ(ids(draw_choice(project_tab_choice(pages), glass(), {}).tray),
              (std::vector<std::string>{"mods-tab-Description", "mods-tab-Versions"}));
    pages.project_has_gallery = true;
    EXPECT_EQ(ids(draw_choice(project_tab_choice(pages), glass(), {}).tray).size(), 3U);
    EXPECT_EQ(ids(draw_choice(theme_choice(s), glass(), {}).tray),
              (std::vector<std::string>{"launcher-theme-Torvane", "launcher-theme-First Light", "launcher-theme-Nord"}));
}

TEST(Choices, SettingsChoicesWriteSettingsJson) {
    auto launcher = std::make_shared<FakeLauncher>();
    launcher->settings.while_playing = shared_enums::WhilePlaying::Hide;
    // "Minimise" already shows as selected for Hide, yet the click must still write, because the
    // stored value changes from Hide to minimize.
    click(while_playing_choice(launcher->settings), launcher, "Minimise");
    EXPECT_NE(launcher->settings_text().find("\"while_playing\": \"minimize\""), std::string::npos)
        << launcher->settings_text();
    EXPECT_EQ(launcher->redraws, 1);

    launcher->settings.native_release = true;
    launcher->pages.native_message = "Built";
    click(native_profile_choice("settings-native-profile", launcher->settings), launcher, "Dev build");
    EXPECT_EQ(launcher->settings.native_profile, Profile::Dev);
    // Choosing a profile has to clear the release flag too, or the tray would go on showing
    // "Release build" over the new profile.
    EXPECT_FALSE(launcher->settings.native_release);
    EXPECT_FALSE(launcher->pages.native_message);

    // The selected appearance writes again; the selected architecture writes nothing and fetches nothing.
    std::filesystem::remove(launcher->settings_file());
    click(appearance_choice(launcher->settings), launcher, "Dark");
    EXPECT_TRUE(std::filesystem::exists(launcher->settings_file()));
    // The exact list also shows that the two clicks before this one called no service.
    EXPECT_EQ(launcher->services.calls, (std::vector<std::string>{"palette"}));
    std::filesystem::remove(launcher->settings_file());
    click(game_architecture_choice(launcher->settings), launcher, "Automatic");
    EXPECT_FALSE(std::filesystem::exists(launcher->settings_file()));
    EXPECT_EQ(launcher->services.calls.size(), 1U);
    click(game_architecture_choice(launcher->settings), launcher, "ARM64");
    EXPECT_TRUE(std::filesystem::exists(launcher->settings_file()));
    EXPECT_EQ(launcher->services.calls.back(), "fetch releases");

    click(theme_choice(launcher->settings), launcher, "Nord");
    EXPECT_EQ(launcher->settings.theme, "nord");
    EXPECT_EQ(launcher->settings.accent, settings::Accent::from_theme(themes::find_theme("nord")->accent));
    EXPECT_TRUE(launcher->palette_dirty);
    // The default theme is stored as no theme at all, and its click also resets the accent that
    // "Nord" had set.
    click(theme_choice(launcher->settings), launcher, "Torvane");
    EXPECT_EQ(launcher->settings.theme, std::nullopt);
    EXPECT_EQ(launcher->settings.accent, settings::Accent{});
    EXPECT_FALSE(launcher->message);
}

TEST(Choices, AFailedWriteIsKeptForTheWindowAndTheValueStays) {
    auto launcher = std::make_shared<FakeLauncher>();
    // settings.json's place is taken by a folder with something in it.
    std::filesystem::create_directories(launcher->settings_file() / "x");
    click(appearance_choice(launcher->settings), launcher, "Light");
    // The choice is not rolled back when saving fails: memory holds Light while the error text
    // goes to `message`.
    EXPECT_EQ(launcher->settings.appearance, shared_enums::Appearance::Light);
    ASSERT_TRUE(launcher->message);
    EXPECT_NE(launcher->message->find("settings.json"), std::string::npos) << *launcher->message;
}

TEST(Choices, PageChoicesAndTheirWork) {
    auto launcher = std::make_shared<FakeLauncher>();
    ChoicePages& pages = launcher->pages;
    click(pack_filter_choice(pages), launcher, "Partial");
    EXPECT_EQ(pages.pack_filter, 1);
    click(mods_source_choice(pages), launcher, "Torvane");  // already the source
    click(mods_source_choice(pages), launcher, "Modrinth");
    EXPECT_EQ(pages.mods_source, shared_enums::SourceId::Modrinth);
    pages.server_armed_key = "restore-1";
    click(server_tab_choice(pages), launcher, "Backups");
    EXPECT_EQ(pages.server_tab, 3);
    EXPECT_FALSE(pages.server_armed_key);
    click(server_choice_setting(launcher->services, "set-mode", "world.game_mode", server_mode_options()), launcher,
          "Creative");
    click(skin_model_choice(pages), launcher, "Slim arms");
    EXPECT_TRUE(pages.skin_slim);
    // The exact list also proves what made no call: the click on the source already chosen and the
    // switch of server tab.
    EXPECT_EQ(launcher->services.calls,
              (std::vector<std::string>{"reset packs", "search", "world.game_mode=creative", "slim"}));

    // Dialog choices only while their dialog is open.
    click(create_mode_choice(pages), launcher, "Creative");
    // The place can be drawn and clicked without a dialog, but the click must not create the
    // dialog's state.
    EXPECT_FALSE(pages.create_server);
    pages.create_server.emplace();
    click(create_mode_choice(pages), launcher, "Creative");
    click(create_who_choice(pages), launcher, "Anyone with the address");
    click(create_world_choice(pages), launcher, "Copy one of my worlds");
    EXPECT_EQ(pages.create_server->game_mode, "creative");
    EXPECT_FALSE(pages.create_server->friends_only);
    EXPECT_FALSE(pages.create_server->new_world);
    EXPECT_EQ(selected_label(draw_choice(create_who_choice(pages), glass(), {}).tray), "Anyone with the address");

    pages.agent_status = "Copied";
    pages.agent_copied = true;
    const std::vector<std::string> clients{"Claude Code", "Codex"};
    click(agent_client_choice(pages, clients), launcher, "Codex");
    EXPECT_EQ(pages.agent_client, 1U);
    EXPECT_FALSE(pages.agent_status);
    EXPECT_FALSE(pages.agent_copied);
}

// A hosted server's setting: an unknown value selects nothing, the pending edit wins over
// the stored value, and the name splits at its first dot only.
TEST(Choices, ServerSettingReadsThePendingEditAndSplitsAtTheFirstDot) {
    auto launcher = std::make_shared<FakeLauncher>();
    RecordingServices& services = launcher->services;
    services.stored["world.game_mode"] = "spectator";
    // Builds the place anew on every call, because the setting is read when the place is built; a
    // place kept from before would miss the pending edit.
    const auto modes = [&] {
        return draw_choice(server_choice_setting(services, "set-mode", "world.game_mode", server_mode_options()),
                           glass(), {})
            .tray;
    };
    EXPECT_EQ(selected_label(modes()), std::nullopt);
    EXPECT_EQ(ids(modes()), (std::vector<std::string>{"set-mode-Survival", "set-mode-Creative", "set-mode-Adventure"}));
    services.pending["world.game_mode"] = "creative";
    EXPECT_EQ(selected_label(modes()), "Creative");

    click(server_choice_setting(services, "set-difficulty", "world.difficulty", server_difficulty_options()), launcher,
          "Hard");
    // The write passes the whole dotted name; only the read splits it. The setting has no stored
    // value here, which does not stop the click.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"world.difficulty=hard"}));
    EXPECT_EQ(launcher->redraws, 1);

    // Building the earlier places logged reads as well, so the list is emptied first.
    services.asked.clear();
    (void)server_choice_setting(services, "x", "a.b.c", server_mode_options());
    (void)server_choice_setting(services, "x", "plain", server_mode_options());
    // "a.b.c" is read as section "a" and key "b.c". A name without a dot is read with both parts
    // empty, not as a key without a section.
    EXPECT_EQ(services.asked, (std::vector<std::string>{"a|b.c", "|"}));
}

TEST(Choices, AClickAfterTheViewIsGoneDoesNothing) {
    auto launcher = std::make_shared<FakeLauncher>();
    const DrawnChoice drawn = draw_choice(pack_filter_choice(launcher->pages), glass(), launcher);
    // Watches the launcher without keeping it alive. If a click closure owned the view, the reset
    // below would not free it and the assertion would stop the test before the click.
    std::weak_ptr<FakeLauncher> watch = launcher;
    launcher.reset();
    ASSERT_TRUE(watch.expired());
    drawn.clicks[2]();  // must not touch the freed launcher (ASan would say)
}
