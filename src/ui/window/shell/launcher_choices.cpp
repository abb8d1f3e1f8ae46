/*
 * Draws the five settings choices through one helper: draw_choice turns a place into a tray and
 * its clicks, and KitViews receives both under the place's id.
 */
#include "window/shell/launcher_choices.hpp"

#include <QString>

namespace window {
namespace {

template <class T>
void show(KitViews& widgets, const launcher_view::Place<T>& place, const appearance::Palette& palette,
          const std::weak_ptr<launcher_view::ChoiceView>& view) {
    // The clicks are built with a weak view, so trays kept by the widgets do not keep the Launcher
    // alive.
    launcher_view::DrawnChoice drawn = launcher_view::draw_choice(place, palette, view);
    widgets.show_choice(QString::fromUtf8(place.id.data(), static_cast<qsizetype>(place.id.size())),
                        std::move(drawn.tray), std::move(drawn.clicks));
}

}  // namespace

void show_launcher_choices(const std::shared_ptr<launcher_view::Launcher>& launcher, KitViews& widgets) {
    // Converted once to the ChoiceView side of the Launcher and shared by the five calls below.
    const std::weak_ptr<launcher_view::ChoiceView> view = launcher;
    const auto& settings = launcher->settings;
    const auto& palette = launcher->palette;
    show(widgets, launcher_view::appearance_choice(settings), palette, view);
    show(widgets, launcher_view::theme_choice(settings), palette, view);
    show(widgets, launcher_view::while_playing_choice(settings), palette, view);
    show(widgets, launcher_view::game_architecture_choice(settings), palette, view);
    show(widgets, launcher_view::native_profile_choice("settings-native-profile", settings), palette, view);
}

}  // namespace window
