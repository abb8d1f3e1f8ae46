/*
 * Draws the launcher's choices from its settings and palette and hands each one to the window's
 * views under the place's own id.
 */
#include "window/launcher_choices.hpp"

#include <QString>

namespace window {
namespace {

template <class T>
void show(KitViews& widgets, const main_kit::Place<T>& place, const appearance::Palette& palette,
          const std::weak_ptr<main_kit::ChoiceView>& view) {
    main_kit::DrawnChoice drawn = main_kit::draw_choice(place, palette, view);
    // The id goes over with its length, so it need not end in a null byte. Tray and clicks are
    // moved out, leaving `drawn` spent.
    widgets.show_choice(QString::fromUtf8(place.id.data(), static_cast<qsizetype>(place.id.size())),
                        std::move(drawn.tray), std::move(drawn.clicks));
}

}  // namespace

void show_launcher_choices(const std::shared_ptr<main_kit::Launcher>& launcher, KitViews& widgets) {
    // A weak handle owns nothing, so a copy of it kept for later clicks does not extend the
    // launcher's life.
    const std::weak_ptr<main_kit::ChoiceView> view = launcher;
    const auto& settings = launcher->settings;
    const auto& palette = launcher->palette;
    show(widgets, main_kit::appearance_choice(settings), palette, view);
    show(widgets, main_kit::theme_choice(settings), palette, view);
    show(widgets, main_kit::while_playing_choice(settings), palette, view);
    show(widgets, main_kit::game_architecture_choice(settings), palette, view);
    show(widgets, main_kit::native_profile_choice("settings-native-profile", settings), palette, view);
}

}  // namespace window
