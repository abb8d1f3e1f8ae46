/*
 * Prepares what one frame draws with from the launcher's settings. prepare_frame refreshes the
 * palette if it is marked dirty, passes the look to the widgets, the glass hooks and the scene,
 * and then starts the animations' and the glass's frame, so it has to run before the frame's
 * drawing.
 */
#include "main/launcher.hpp"

#include "glass_ui/glass_ui.hpp"
#include "scene/glass_still.hpp"

namespace main_kit {
namespace {

constexpr colour::Colour neutral_grey = 0x767676;

}  // namespace

appearance::Palette compute_palette(const Launcher& launcher) {
    return appearance::compute_palette(launcher.settings, launcher.window_appearance);
}

std::optional<std::uint32_t> scene_tint(const appearance::Palette& palette) {
    // Light palettes and the default accent get no tint.
    if (!palette.dark || palette.look.accent == colour::default_accent) return std::nullopt;
    return colour::mix_oklab(palette.look.accent, neutral_grey, 0.58F);
}

FrameLook prepare_frame(Launcher& launcher) {
    if (launcher.palette_dirty) {
        // Cleared before the callback runs, so a callback that marks the palette dirty again gets
        // a rebuild next frame.
        launcher.palette_dirty = false;
        launcher.palette = compute_palette(launcher);
        if (launcher.palette_changed) launcher.palette_changed(launcher.palette);
    }
    const auto& palette = launcher.palette;
    const bool performance = launcher.settings.performance.value_or(false);
    glass_ui::set_frame_look(palette);
    if (launcher.glass.set_flags) launcher.glass.set_flags(!palette.dark, performance);
    if (launcher.glass.set_look) launcher.glass.set_look(palette.look);
    launcher.look = palette.look;

    FrameLook frame;
    frame.show_scene = palette.dark && palette.glass;
    frame.performance = performance;
    frame.tint = scene_tint(palette);
    frame.blur = performance ? 0.0F : palette.look.blur;
    if (launcher.scene) {
        launcher.scene->set_performance(performance);
        // The still takes a new tint at once; the scene re-bakes its own later.
        launcher.scene->set_tint_and_blur(frame.tint, frame.blur, scene::set_current_still_tint);
        // An empty viewport skips just this step; the performance flag, tint and blur above are
        // set even while the scene is hidden.
        if (frame.show_scene && launcher.viewport[0] > 0 && launcher.viewport[1] > 0)
            launcher.scene->prepare_frame(launcher.viewport[0], launcher.viewport[1], launcher.scale_factor);
    }
    // Animations not read in the frame before are dropped before this one reads them.
    launcher.animations.begin_frame();
    if (launcher.glass.begin_frame) launcher.glass.begin_frame();
    return frame;
}

}  // namespace main_kit
