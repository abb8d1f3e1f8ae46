/*
 * Tests the themes page's functions over plain data, with a temporary folder as the launcher's
 * home. The page's operations work through a LookContext, which ties together the settings, the
 * function that saves them, the two error texts and the flag for a stale palette. Choosing a theme
 * or an accent saves at once, while sliders change the settings during the drag and write the file
 * on release. So the tests compare the settings in memory with those read back from settings.json.
 * The last test runs the launcher itself on a saved home to see that the command reads the same
 * choice.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/process.hpp"
#include "support/scoped.hpp"
#include "themes/background.hpp"
#include "themes_page/themes_page.hpp"

using namespace themes_page;
namespace fs = std::filesystem;

namespace {

// The context must stay the last field: it is built from the fields above it, and members are
// initialised in the order of their declaration. It refers to them, so a test sees the page's
// changes directly in the fixture.
struct Fixture : ::testing::Test {
    support::TempDir root;
    settings::Settings settings;
    std::optional<std::string> settings_error, picture_error;
    bool palette_dirty = false;
    int recomputed = 0;
    LookContext context{settings,
                        [this](const settings::Settings& s) { return settings::save_settings_to(root.path(), s); },
                        root.path(),
                        settings_error,
                        picture_error,
                        palette_dirty,
                        [this] { ++recomputed; }};

    // Tells only that a file exists, not when it was written. A test that looks for a new write
    // must remove the file first.
    bool written() const { return fs::exists(root.path() / "settings.json"); }
    settings::Settings stored() const { return settings::load_settings_from(root.path()); }
};

// The appearance is fixed to dark, so the result does not depend on the machine the test runs on.
appearance::Palette palette(std::optional<std::string> theme = std::nullopt) {
    settings::Settings s;
    s.theme = std::move(theme);
    return appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
}

// Answers the dialog with what the test says.
struct FakeDialog : FileDialog {
    // Left empty, this stands for a dialog that was cancelled.
    std::optional<std::vector<fs::path>> answer;
    std::string prompt;
    std::future<std::optional<std::vector<fs::path>>> open_one_file(std::string p) override {
        prompt = std::move(p);
        std::promise<std::optional<std::vector<fs::path>>> promise;
        // The answer is set before the future is handed out, so waiting on it returns at once. The
        // promise may go out of scope, since the future keeps the shared state alive.
        promise.set_value(answer);
        return promise.get_future();
    }
};

}  // namespace

TEST_F(Fixture, ThemesStoreTheirAccentAndSaveOnce) {
    struct Case {
        std::optional<std::string_view> id;
        std::string segment;
        settings::Accent accent;
    };
    const Case cases[] = {
        {"nord", "launcher-theme-Nord", settings::Accent::from_rgb(0x88c0d0)},
        {"first_light", "launcher-theme-First Light", settings::Accent{246.0F, std::nullopt}},
        {std::nullopt, "launcher-theme-Torvane", settings::Accent{}},
    };
    for (const Case& c : cases) {
        // Each case starts without a file, so nothing saved by the case before it can be read
        // back.
        fs::remove(root.path() / "settings.json");
        choose_theme(context, c.id);
        EXPECT_EQ(settings.accent, c.accent) << c.segment;
        EXPECT_EQ(stored().accent, c.accent) << c.segment;
        // The launcher's own look has no id and is stored as no theme at all.
        EXPECT_EQ(stored().theme, c.id ? std::optional<std::string>(*c.id) : std::nullopt);
        EXPECT_TRUE(palette_dirty);
        const ThemePicker picker = theme_picker(settings, palette());
        auto selected = std::find_if(picker.strip.options.begin(), picker.strip.options.end(),
                                     [](const auto& s) { return s.selected; });
        ASSERT_NE(selected, picker.strip.options.end());
        EXPECT_EQ(selected->box.id, c.segment);
    }
    // A stored theme that no longer exists must not break the picker; it just has no current name.
    settings.theme = "gone";
    EXPECT_EQ(theme_picker(settings, palette()).current, "");
}

TEST_F(Fixture, LookTracksWriteOnRelease) {
    SliderState s;
    // Bounds are whether the track is laid out, its left edge and its width. This one runs from
    // 100 to 308, so a press at 100 is 0%.
    s.bounds[0] = {true, 100, 208};
    s.bounds[1] = {true, 400, 208};
    look_slider_press(context, s, Slider::Glass, 100);
    EXPECT_EQ(look_slider(settings, Slider::Glass).label, "0%");
    // 358 lies 50 past the end and is held at the end, which is the full fraction of 1 and a glass
    // value of 16.
    look_slider_drag(context, s, 308 + 50);  // past the right end
    EXPECT_EQ(settings.glass, 16);
    EXPECT_EQ(look_slider(settings, Slider::Glass).label, "16%");
    EXPECT_EQ(look_slider(settings, Slider::Glass).fraction, 1);
    EXPECT_TRUE(palette_dirty);
    // The drag has changed the settings in memory but must not touch the file, or every mouse move
    // would write it.
    EXPECT_FALSE(written());
    look_slider_release(context, s);
    EXPECT_EQ(stored().glass, 16);

    // 504 is 104 into a track of 208, so half way, which gives 24 px.
    look_slider_press(context, s, Slider::Blur, 400 + 104);
    EXPECT_EQ(look_slider(settings, Slider::Blur).label, "24 px");
    look_slider_release(context, s);
    EXPECT_EQ(stored().blur, 24);

    // No bounds yet: nothing moves.
    SliderState unlaid;
    // The flag is still set from the presses above. It is cleared so that a change by the next
    // press would show.
    palette_dirty = false;
    look_slider_press(context, unlaid, Slider::Glass, 0);
    EXPECT_FALSE(palette_dirty);
}

TEST_F(Fixture, HueStripRecomputesAtOnceAndWritesOnRelease) {
    TrackBounds strip{true, 10, 120};
    // The strip runs from 10 to 130 and covers 360 degrees, 3 for each unit. 70 is 60 units in, so
    // 180. The right end would be 360, which is the same hue as 0. -5 is held at the left end.
    EXPECT_EQ(hue_at(strip, 130), 0);
    EXPECT_EQ(hue_at(strip, 70), 180);
    EXPECT_EQ(hue_at(strip, -5), 0);
    // A strip without width has no position to work out, so there is no hue and no division by
    // zero.
    EXPECT_EQ(hue_at(TrackBounds{true, 10, 0}, 20), std::nullopt);

    SliderState s;
    s.bounds[2] = strip;
    hue_slider_press(context, s, 70);
    // Dragging the hue drops any custom colour: the accent is the hue alone.
    EXPECT_EQ(settings.accent, (settings::Accent{180.0F, std::nullopt}));
    // The hue strip calls the recompute callback during the press and does not wait for the
    // release.
    EXPECT_EQ(recomputed, 1);
    hue_slider_drag(context, s, 70);  // the same hue: nothing again
    EXPECT_EQ(recomputed, 1);
    EXPECT_FALSE(written());
    hue_slider_release(context, s);
    EXPECT_EQ(stored().accent, settings.accent);
}

TEST_F(Fixture, PicturePickedOnAWorkerOrCancelled) {
    const fs::path picture = root.path() / "mine.png";
    {
        // A PNG signature and a 1920 × 1080 header is all the import reads.
        std::ofstream out(picture, std::ios::binary);
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0,    0,   0x07, 0x80, 0,  0,    0x04, 0x38, 8, 6, 0, 0, 0};
        // The stream closes at the end of this block, so the bytes are in the file before the
        // import opens it.
        out.write(reinterpret_cast<const char*>(png), sizeof png);
    }
    FakeDialog dialog;
    // The program's import, as the window hands it over.
    const ImportPicture into_root = [&](const fs::path& chosen) {
        return themes::import_background_picture(root.path(), chosen);
    };
    EXPECT_FALSE(background_chooser(settings, root.path(), picture_error, palette()).reset);

    // Cancelled: the setting and the earlier error stay.
    picture_error = "earlier";
    // get() waits for the worker. The dialog has no answer yet, so the import comes back with
    // nothing to apply.
    apply_picture(context, pick_background(dialog, into_root).get());
    EXPECT_EQ(picture_error, "earlier");
    EXPECT_FALSE(settings.background);

    // The first path does not exist, so the import can only succeed by taking the second.
    dialog.answer = std::vector<fs::path>{root.path() / "other.png", picture};
    const PictureImport imported = pick_background(dialog, into_root).get();
    EXPECT_EQ(dialog.prompt, "Choose");
    ASSERT_TRUE(imported.name) << imported.error.value_or("");
    // A successful import stores the name, saves it and clears the earlier error.
    apply_picture(context, imported);
    EXPECT_EQ(settings.background, imported.name);
    EXPECT_EQ(stored().background, imported.name);
    EXPECT_FALSE(picture_error);
    const BackgroundChooser shown = background_chooser(settings, root.path(), picture_error, palette());
    ASSERT_TRUE(shown.reset);
    EXPECT_EQ(shown.reset->id, "background-reset");

    // A failed import sets the error but keeps the picture chosen before.
    dialog.answer = std::vector<fs::path>{root.path() / "missing.png"};
    apply_picture(context, pick_background(dialog, into_root).get());
    EXPECT_TRUE(picture_error);
    EXPECT_EQ(settings.background, imported.name);

    reset_background(context);
    EXPECT_FALSE(stored().background);
    EXPECT_FALSE(background_chooser(settings, root.path(), picture_error, palette()).reset);
}

TEST(AccentSwatches, IdsAndFrame) {
    const auto ids = accent_swatch_ids();
    // Seven presets, then "accent-any" at the end for all other colours.
    ASSERT_EQ(ids.size(), 8U);
    EXPECT_EQ(ids.front(), "accent-violet");
    EXPECT_EQ(ids[6], "accent-pink");
    EXPECT_EQ(ids.back(), "accent-any");
    const AccentSwatch s = accent_swatch(palette(), "accent-blue", true);
    EXPECT_EQ(s.size, 36);
    EXPECT_EQ(s.radius, 10);
    EXPECT_TRUE(s.fill);
    EXPECT_FALSE(accent_swatch(palette(), "accent-red", false).fill);
}

TEST_F(Fixture, PresetSwatchesSetTheirAccentAndAnyMarksTheRest) {
    // Nothing has been chosen yet: violet is the default accent.
    EXPECT_TRUE(accent_swatch_selected(settings, "accent-violet"));
    choose_accent(context, "accent-teal");
    EXPECT_EQ(stored().accent, *settings::Accent::parse("teal"));
    EXPECT_TRUE(palette_dirty);
    EXPECT_TRUE(accent_swatch_selected(settings, "accent-teal"));
    EXPECT_FALSE(accent_swatch_selected(settings, "accent-any"));
    // A hue of no preset, or a theme's colour, is the "any" swatch's.
    for (const settings::Accent accent : {settings::Accent{17.0F, std::nullopt}, settings::Accent::from_rgb(0x88c0d0)}) {
        settings.accent = accent;
        EXPECT_TRUE(accent_swatch_selected(settings, "accent-any"));
        EXPECT_FALSE(accent_swatch_selected(settings, "accent-violet"));
    }
    // The swatch in use writes again when clicked.
    settings.accent = *settings::Accent::parse("teal");
    fs::remove(root.path() / "settings.json");
    // This differs from the hex field, where entering the colour in use saves nothing.
    choose_accent(context, "accent-teal");
    EXPECT_TRUE(written());
    // "accent-any" and unknown ids write nothing.
    fs::remove(root.path() / "settings.json");
    // "violet" names a preset but lacks the "accent-" prefix, so it counts as unknown.
    for (const char* id : {"accent-any", "accent-mauve", "violet"}) choose_accent(context, id);
    EXPECT_FALSE(written());
}

// The hex field takes "#" and six hex digits after its clean-up, in either
// case and behind any number of "#"s; anything else is no colour and saves nothing.
TEST_F(Fixture, TheHexFieldTakesOnlyAWholeColour) {
    for (const char* text : {"6B4BFF", "#6b4bff", "##6b4bff", "  #6B4bFf \t"}) {
        const auto typed = typed_accent(text);
        ASSERT_TRUE(typed) << text;
        // The mask keeps the 24 colour bits and leaves out whatever rgb() may hold above them.
        EXPECT_EQ(typed->rgb() & 0xffffffU, 0x6b4bffU) << text;
        EXPECT_EQ(accent_hex(*typed), "#6b4bff") << text;
    }
    // Five digits and seven both fail, as do colour names, the three-digit short form, a letter
    // beyond f and a space between digits.
    for (const char* text : {"#6b4bf", "6b4bffa", "", "   ", "#", "blue", "212", "#6b4bfg", "#6b 4bff"})
        EXPECT_FALSE(typed_accent(text)) << text;
    for (const char* text : {"#6b4bf", "blue"}) type_accent(context, text);
    EXPECT_FALSE(written());
    type_accent(context, "##1E90FF");
    EXPECT_EQ(stored().accent, settings::Accent::from_rgb(0x1e90ff));
    EXPECT_TRUE(palette_dirty);
    EXPECT_TRUE(accent_swatch_selected(settings, "accent-any"));
    fs::remove(root.path() / "settings.json");
    type_accent(context, "#1e90ff");
    EXPECT_FALSE(written()) << "the colour in use again saves nothing";
    // A preset's own colour typed stays the colour typed: "any" is the swatch in use.
    type_accent(context, "#2563eb");
    // The swatch goes by how the accent is held, not by its colour. As long as the custom value is
    // set, "accent-blue" stays unmarked although the colours are equal.
    EXPECT_EQ(settings.accent.custom, 0x2563ebU);
    // Saved, it reads back as the preset of that colour, as every stored accent does.
    EXPECT_EQ(stored().accent.rgb(), 0x2563ebU);
    EXPECT_TRUE(accent_swatch_selected(settings, "accent-any"));
    EXPECT_FALSE(accent_swatch_selected(settings, "accent-blue"));
    EXPECT_EQ(accent_hex(settings.accent), "#2563eb");
    // An accent without a custom colour still has a hex text, worked out from its hue.
    EXPECT_EQ(accent_hex(settings::Accent{}), "#6b4bff");
}

TEST(ThemesCommand, TheSettingsCommandPrintsTheChosenThemesAccent) {
    support::TempDir dir;
    const fs::path home = dir.path() / "launcher";
    settings::Settings record;
    std::optional<std::string> settings_error, picture_error;
    bool dirty = false;
    // The recompute callback is left empty here; this test has no palette to bring up to date.
    LookContext context{record,         [&](const settings::Settings& s) { return settings::save_settings_to(home, s); },
                        home,           settings_error,
                        picture_error,  dirty,
                        {}};
    choose_theme(context, "nord");
    ASSERT_FALSE(settings_error) << *settings_error;

    const std::string d = dir.path().string();
    // The launcher runs as a process of its own, so the choice can only reach it through the saved
    // file. Each folder variable points below the temporary folder, which keeps the run away from
    // the user's real settings and data.
    const support::Ran ran = support::run_program(
        support::launcher_path(), {"settings"},
        {{"HOME", d}, {"XDG_DATA_HOME", d + "/data"}, {"XDG_CONFIG_HOME", d + "/config"},
         {"XDG_CACHE_HOME", d + "/cache"}, {"XDG_STATE_HOME", d + "/state"}, {"TORVANE_LAUNCHER_TRASH", d + "/trash"},
         {"TORVANE_HOME", d + "/game"}, {"TORVANE_LAUNCHER_HOME", home.string()}});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    // Looks for the colour anywhere in the output, so other printed lines may change freely.
    EXPECT_NE(ran.out.find("#88c0d0"), std::string::npos) << ran.out;
}
