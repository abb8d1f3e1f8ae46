// The look controls of the themes page: the launcher theme, the home
// background picture, the glass and blur tracks, the accent hue strip and the
// accent swatch frame. Each reads the Launcher's state and writes the look's
// settings through a context.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "appearance/appearance.hpp"
#include "launcher_view/settings/look_pages.hpp"
#include "launcher_view/shared/flat_widgets.hpp"
#include "settings/settings.hpp"

namespace themes_page {

// What the controls change in the Launcher.
struct LookContext {
    settings::Settings& settings;
    // Writes settings.json; an empty one keeps the change in memory.
    std::function<base::Result<void>(const settings::Settings&)> save_settings;
    std::filesystem::path launcher_root;  // the pictures
    std::optional<std::string>& settings_error;
    std::optional<std::string>& picture_error;
    bool& palette_dirty;
    // Recomputes and stores the palette at once (the hue strip follows the pointer).
    std::function<void()> recompute_palette;
};

// Saves, keeping the failure for the settings pages.
void save(LookContext& c);

// ---- launcher theme
struct ThemePicker {
    launcher_view::SettingRow row;
    glass_ui::Tray strip;  // "launcher-theme", segments "launcher-theme-{Name}"
    std::string current;          // "" for the default
};
ThemePicker theme_picker(const settings::Settings& settings, const appearance::Palette& palette);
// `id` none (or "") for the default.
void choose_theme(LookContext& c, std::optional<std::string_view> id);

// ---- glass and blur tracks
// Kept in the Launcher; the tracks write their bounds after each layout.
using Slider = launcher_view::LookSliderKind;
using TrackBounds = launcher_view::TrackBounds;
using SliderState = launcher_view::LookSliderState;

struct LookSlider {
    std::string id;  // "look-slider-0", "look-slider-1"
    int value = 0;
    int maximum = 0;
    float fraction = 0;
    std::string label;  // "16%", "24 px"
    std::string title, description;
};
LookSlider look_slider(const settings::Settings& settings, Slider which);
// Press on the track, then moves with the button held; the file is written
// only on release.
void look_slider_press(LookContext& c, SliderState& s, Slider which, float x);
void look_slider_drag(LookContext& c, SliderState& s, float x);
void look_slider_release(LookContext& c, SliderState& s);

// ---- hue strip
// The hue a press at `x` picks: round(360 × fraction) mod 360, none without bounds.
std::optional<int> hue_at(const TrackBounds& bounds, float x);
void hue_slider_press(LookContext& c, SliderState& s, float x);
void hue_slider_drag(LookContext& c, SliderState& s, float x);
void hue_slider_release(LookContext& c, SliderState& s);

// ---- accent swatches
struct AccentSwatch {
    std::string id;
    float size = 36, radius = 10;
    bool selected = false;
    std::optional<colour::Hsla> fill;  // ink at 0.18 when selected, else a hover tint
    blocks::FocusRing focus;
};
AccentSwatch accent_swatch(const appearance::Palette& palette, std::string id, bool selected);
// "accent-violet" ... "accent-pink", then "accent-any".
std::vector<std::string> accent_swatch_ids();
// Whether the swatch of that id shows the stored accent: a preset by its hue
// alone, "accent-any" for a custom colour or another hue.
bool accent_swatch_selected(const settings::Settings& settings, std::string_view id);
// A preset swatch's click: the accent becomes that preset, saved once.
// "accent-any" and unknown ids change nothing (the hue strip picks any hue).
void choose_accent(LookContext& c, std::string_view id);
// The hex field's text as a custom colour (a preset's colour too): blanks
// trimmed at both ends, any leading "#"s dropped and one put back, then
// exactly six hex digits; none otherwise.
std::optional<settings::Accent> typed_accent(std::string_view text);
// A typed colour that differs from the stored accent is stored and saved.
void type_accent(LookContext& c, std::string_view text);
// What the hex field shows while nobody types in it: the colour in use.
std::string accent_hex(const settings::Accent& accent);

// ---- background picture
struct BackgroundChooser {
    launcher_view::SettingRow row;
    launcher_view::ThemedButton choose;           // "background-choose"
    std::optional<launcher_view::ThemedButton> reset;  // "background-reset", while the picture exists
    std::optional<std::string> error;        // in `danger`, below
};
BackgroundChooser background_chooser(const settings::Settings& settings, const std::filesystem::path& launcher_root,
                                     const std::optional<std::string>& picture_error,
                                     const appearance::Palette& palette);

// The system's open-file dialog; answers the chosen paths, none when cancelled.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::future<std::optional<std::vector<std::filesystem::path>>> open_one_file(std::string prompt) = 0;
};

// The import's outcome, made on a worker, applied on the window's thread.
struct PictureImport {
    bool cancelled = false;
    std::optional<std::string> name;   // the imported file's name
    std::optional<std::string> error;  // the import's message
};
// Copies a picked picture into the launcher's folder and gives the name to
// store: the program's own import, as `settings background` runs it.
using ImportPicture = std::function<base::Result<std::string>(const std::filesystem::path& picture)>;
// Waits for the dialog and imports the last picked path off the caller's thread.
std::future<PictureImport> pick_background(FileDialog& dialog, ImportPicture import);
void apply_picture(LookContext& c, const PictureImport& result);
void reset_background(LookContext& c);

}  // namespace themes_page
