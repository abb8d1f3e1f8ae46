/*
 * Turns the stored look settings into plain values for the widgets to draw, and turns clicks,
 * drags and typed text back into settings. The builders take the settings by const reference and
 * change nothing, while the handlers write through a LookContext, then save and have the palette
 * refreshed where colours change. A slider runs through press, drag and release on one shared
 * SliderState: moves change the settings in memory and the release saves them. A background
 * picture takes two steps, since pick_background produces a result on a worker thread and
 * apply_picture then stores it.
 */
#include "themes_page/themes_page.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "colour/colour.hpp"
#include "glass_ui/glass_ui.hpp"
#include "i18n/i18n.hpp"
#include "themes/background.hpp"
#include "themes/themes.hpp"

namespace themes_page {

// A failed save leaves the new settings in memory and records the message; the next save that
// succeeds clears it. Without a callback the earlier error stays as it was.
void save(LookContext& c) {
    if (!c.save_settings) return;
    auto saved = c.save_settings(c.settings);
    if (saved) c.settings_error.reset();
    else c.settings_error = saved.error().message();
}

ThemePicker theme_picker(const settings::Settings& settings, const appearance::Palette& palette) {
    ThemePicker p;
    // A stored id that matches no theme is shown as the default: current becomes "", which is the
    // id of the first option below.
    const themes::LauncherTheme* theme = themes::find_theme(settings.theme);
    p.current = theme ? std::string(theme->id) : std::string();
    std::vector<launcher_view::OptionLabel> options{{"", "Torvane"}};
    for (const themes::LauncherTheme& t : themes::all_themes()) options.push_back({t.id, t.name});
    p.strip = launcher_view::themed_segmented_text("launcher-theme", options, p.current, palette);
    p.row = launcher_view::themed_setting_row(
        std::string(i18n::translate("Launcher theme")),
        std::string(i18n::translate("Free for everyone. First Light paints the sky just before sunrise behind the "
                                    "light appearance, with a blue accent.")),
        palette);
    return p;
}

void choose_theme(LookContext& c, std::optional<std::string_view> id) {
    // None, "" and an unknown id all end in the default branch, so a bad id resets the theme
    // instead of leaving it alone.
    const themes::LauncherTheme* theme = id && !id->empty() ? themes::find_theme(*id) : nullptr;
    if (theme) {
        c.settings.theme = std::string(theme->id);
        // The accent follows the theme in both branches, so a custom accent picked earlier is
        // replaced by choosing a theme.
        c.settings.accent = settings::Accent::from_theme(theme->accent);
    } else {
        c.settings.theme.reset();
        c.settings.accent = settings::Accent{};
    }
    save(c);
    c.palette_dirty = true;
}

LookSlider look_slider(const settings::Settings& settings, Slider which) {
    LookSlider s;
    const bool glass = which == Slider::Glass;
    s.id = glass ? "look-slider-0" : "look-slider-1";
    // Rounded instead of cut off, because a float product can land just below the whole number:
    // 15.9999 has to show as 16.
    s.value = glass ? static_cast<int>(std::lround(settings.glass_strength() * 100))
                    : static_cast<int>(std::lround(settings.blur_radius()));
    s.maximum = glass ? 16 : 48;
    // The clamp holds the fraction at the track's end when the stored value is above the maximum,
    // while the label still tells the real value: a blur of 24 gives 0.5, and 60 gives 1.0 with
    // "60 px".
    s.fraction = std::clamp(static_cast<float>(s.value) / static_cast<float>(s.maximum), 0.0F, 1.0F);
    const std::string value = std::to_string(s.value);
    s.label = i18n::translate_with(glass ? "{value}%" : "{value} px", {{"value", value}});
    s.title = std::string(i18n::translate(glass ? "Glass" : "Blur"));
    s.description =
        std::string(i18n::translate(glass ? "How light the frosted panels and menus are." : "How frosted the panels are."));
    return s;
}

namespace {

std::optional<float> fraction_at(const TrackBounds& b, float x) {
    if (!b.laid_out || !(b.width > 0)) return std::nullopt;
    return std::clamp((x - b.left) / b.width, 0.0F, 1.0F);
}

void set_look_value(LookContext& c, const SliderState& s, Slider which, float x) {
    const auto f = fraction_at(s.bounds[static_cast<std::size_t>(which)], x);
    if (!f) return;
    const float maximum = which == Slider::Glass ? 16 : 48;
    // Whole steps only: a fraction of 0.3 on the blur track is 14.4 and becomes 14. The maxima
    // here must match those in look_slider, or the knob would not sit under the pointer.
    const float value = std::round(maximum * *f);
    std::optional<float>& setting = which == Slider::Glass ? c.settings.glass : c.settings.blur;
    // Pointer moves within one step stop here and do not mark the palette again. An unset value is
    // still stored, even when it equals the one shown by default.
    if (setting && *setting == value) return;
    setting = value;
    c.palette_dirty = true;
}

void set_hue(LookContext& c, const SliderState& s, float x) {
    const auto hue = hue_at(s.bounds[static_cast<std::size_t>(Slider::Hue)], x);
    if (!hue) return;
    const settings::Accent accent{static_cast<float>(*hue), std::nullopt};
    // Many pointer positions round to the same degree, so this spares a palette computation for
    // each of them.
    if (c.settings.accent == accent) return;
    c.settings.accent = accent;
    if (c.recompute_palette) c.recompute_palette();
}

}  // namespace

void look_slider_press(LookContext& c, SliderState& s, Slider which, float x) {
    // The drag starts even when the track has no bounds yet and no value could be set; later moves
    // then work once it is laid out.
    s.dragged = which;
    set_look_value(c, s, which, x);
}

void look_slider_drag(LookContext& c, SliderState& s, float x) {
    if (s.dragged) set_look_value(c, s, *s.dragged, x);
}

void look_slider_release(LookContext& c, SliderState& s) {
    // A release that follows no press on these tracks writes nothing. A press that changed no
    // value still saves once.
    if (!s.dragged) return;
    s.dragged.reset();
    save(c);
}

std::optional<int> hue_at(const TrackBounds& bounds, float x) {
    const auto f = fraction_at(bounds, x);
    if (!f) return std::nullopt;
    // The right end would be 360, which is the same hue as 0, so the result stays within 0 to 359:
    // a fraction of 0.5 gives 180 and 1.0 gives 0.
    return static_cast<int>(std::lround(360 * *f)) % 360;
}

void hue_slider_press(LookContext& c, SliderState& s, float x) {
    s.hue_dragging = true;
    set_hue(c, s, x);
}

void hue_slider_drag(LookContext& c, SliderState& s, float x) {
    if (s.hue_dragging) set_hue(c, s, x);
}

void hue_slider_release(LookContext& c, SliderState& s) {
    if (!s.hue_dragging) return;
    s.hue_dragging = false;
    save(c);
}

AccentSwatch accent_swatch(const appearance::Palette& palette, std::string id, bool selected) {
    AccentSwatch s;
    s.id = std::move(id);
    s.selected = selected;
    if (selected) s.fill = glass_ui::ink(0.18F);
    s.focus = glass_ui::focus_ring(palette);
    return s;
}

std::vector<std::string> accent_swatch_ids() {
    std::vector<std::string> ids;
    // The parse result is used without a test, so each name in accent_names has to be one that
    // Accent::parse accepts.
    for (const std::string_view name : settings::accent_names)
        ids.push_back(std::string("accent-") + settings::Accent::parse(name)->setting_text());
    // Has to stay last: accent_swatch_selected leaves out the final id when it looks for a preset.
    ids.push_back("accent-any");
    return ids;
}

bool accent_swatch_selected(const settings::Settings& settings, std::string_view id) {
    const std::string current = "accent-" + settings.accent.setting_text();
    const auto ids = accent_swatch_ids();
    // A custom colour or a hue outside the presets matches no id here, so "accent-any" is the
    // selected one. One swatch is thus selected at a time.
    const bool preset = std::find(ids.begin(), ids.end() - 1, current) != ids.end() - 1;
    return id == (preset ? std::string_view(current) : std::string_view("accent-any"));
}

void choose_accent(LookContext& c, std::string_view id) {
    if (!id.starts_with("accent-") || id == "accent-any") return;
    const auto ids = accent_swatch_ids();
    // The list is checked before parsing because Accent::parse takes more than preset names:
    // "accent-#112233" stops here although its tail is a colour.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) return;
    // Skips the 7 characters of "accent-", so "accent-violet" is parsed as "violet".
    const auto accent = settings::Accent::parse(id.substr(7));
    if (!accent) return;
    // The swatch in use saves again too: a click is always written.
    c.settings.accent = *accent;
    save(c);
    c.palette_dirty = true;
}

std::optional<settings::Accent> typed_accent(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    // Cannot miss its end, as a character that is no blank was found above. "  ##8a2be2 " becomes
    // "##8a2be2" here and "8a2be2" after the loop.
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    while (text.starts_with('#')) text.remove_prefix(1);
    // Only "#" and six digits: a name or a hue typed here is no colour.
    if (text.size() != 6) return std::nullopt;
    // The length test counts characters only; whether they are hex digits is left to this parse.
    const auto parsed = settings::Accent::parse("#" + std::string(text));
    if (!parsed || parsed->custom) return parsed;
    // A preset's own colour typed stays the colour typed, not that preset.
    const auto rgb = parsed->rgb();
    // Rebuilt with the rgb as its custom part, which keeps it apart from the preset. The hue is
    // scaled by 360 to degrees, the unit hue_at uses.
    return settings::Accent{colour::hsla_from_rgb(rgb).h * 360.0F, rgb};
}

void type_accent(LookContext& c, std::string_view text) {
    const auto accent = typed_accent(text);
    // Unlike a swatch click, typing the colour already in use writes nothing.
    if (!accent || c.settings.accent == *accent) return;
    c.settings.accent = *accent;
    save(c);
    c.palette_dirty = true;
}

std::string accent_hex(const settings::Accent& accent) {
    // Room for "#", six digits and the closing zero; the mask below keeps the number to six
    // digits, and %06x keeps leading zeros, as in "#0000ff".
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(accent.rgb() & 0xffffffU));
    return text;
}

BackgroundChooser background_chooser(const settings::Settings& settings, const std::filesystem::path& launcher_root,
                                     const std::optional<std::string>& picture_error,
                                     const appearance::Palette& palette) {
    BackgroundChooser b;
    // Asks for the picture's path instead of looking at the setting alone, so a stored name that
    // yields no path is shown as the landscape, without a reset button.
    const bool set = themes::background_picture_path(launcher_root, settings.background).has_value();
    b.choose = launcher_view::themed_button("background-choose", "Choose a picture…", launcher_view::ButtonKind::Secondary, palette);
    if (set) b.reset = launcher_view::themed_button("background-reset", "Landscape", launcher_view::ButtonKind::Quiet, palette);
    b.error = picture_error;
    b.row = launcher_view::themed_setting_row(
        std::string(i18n::translate("Home background")),
        std::string(i18n::translate(set ? "Your picture, behind Home, cropped to fill it."
                                        : "Torvane's landscape. Pick a PNG, JPEG or WebP picture of your own.")),
        palette);
    return b;
}

// The dialog is opened on the caller's thread and only the wait and the import move to the worker.
// Keep the returned future: one from std::async blocks in its destructor until the worker ends,
// which includes the wait for the user's answer.
std::future<PictureImport> pick_background(FileDialog& dialog, ImportPicture import) {
    auto answer = dialog.open_one_file(std::string(i18n::translate("Choose")));
    // The picture may be tens of MiB: read and copy it off the window's thread.
    return std::async(std::launch::async, [answer = std::move(answer), import = std::move(import)]() mutable {
        PictureImport out;
        std::optional<std::vector<std::filesystem::path>> paths;
        try {
            paths = answer.get();
        } catch (...) {
            out.cancelled = true;  // a failed dialog ends quietly
            return out;
        }
        if (!paths || paths->empty()) {
            out.cancelled = true;
            return out;
        }
        // An empty import becomes an error message here, since calling an empty std::function
        // would throw. An exception thrown by the import itself is not caught and comes out of the
        // future's get().
        auto imported = import ? import(paths->back())
                               : base::Result<std::string>(base::fail("this launcher cannot import pictures"));
        if (imported) out.name = *imported;
        else out.error = imported.error().message();
        return out;
    });
}

// A cancelled pick changes nothing, not even an earlier error. A failed import keeps the
// background in use and saves nothing.
void apply_picture(LookContext& c, const PictureImport& result) {
    if (result.cancelled) return;
    if (result.name) {
        c.settings.background = *result.name;
        save(c);
        c.picture_error.reset();
    } else if (result.error) {
        c.picture_error = *result.error;
    }
}

void reset_background(LookContext& c) {
    // Clears the stored name only; the picture file is not touched here.
    c.settings.background.reset();
    save(c);
}

}  // namespace themes_page
