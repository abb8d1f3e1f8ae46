/*
 * Ties a window's rendering to the launcher: its look is prepared as beforeSynchronizing fires,
 * and after the swap it is decided whether another frame is asked for. The glass hooks put on the
 * launcher write into the one glass state they all fetch, handing it a sampler of the scene's
 * still as a frame begins. A change of the desktop's appearance is only recorded and the palette
 * marked dirty, which leaves the work to the frame that follows.
 */
#include "window/start/frame_driver.hpp"

#include <QEvent>
#include <QQuickItem>

#include "glass/glass.hpp"
#include "qt_kit/named_item.hpp"
#include "scene/glass_still.hpp"
#include "window/shared/glass_item.hpp"
#include "window/start/portal.hpp"

namespace window {

void drive_glass_state(launcher_view::Launcher& launcher) {
    launcher.glass.set_flags = [](bool light, bool performance) {
        auto& state = glass::glass_state();
        state.set_light(light);
        state.set_performance(performance);
    };
    launcher.glass.set_look = [](const colour::GlassLook& look) { glass::glass_state().set_glass_look(look); };
    launcher.glass.begin_frame = [] {
        // Panels read the scene's current still, whatever this frame built.
        glass::BackdropStill still;
        if (scene::current_glass_still())
            still.sample = [](bool softer, double x, double y) {
                // Looked up again at every sample rather than captured, so no pointer to a
                // replaced still is kept; with no still left, the colour is three zeros.
                const auto* current = scene::current_glass_still();
                return current ? scene::sample_glass_backdrop(*current, softer, x, y) : std::array<float, 3>{};
            };
        still.generation = scene::glass_still_generation();
        auto& state = glass::glass_state();
        state.set_backdrop(std::move(still));
        state.begin_glass_frame();
        repaint_glass_on_change(state);
    };
}

FrameDriver::FrameDriver(QQuickWindow& shown, BackdropItem* backdrop, std::shared_ptr<launcher_view::Launcher> launcher,
                         launcher_view::FrameOwner owner)
    : QObject(&shown), window_(shown), backdrop_(backdrop), launcher_(std::move(launcher)), owner_(owner) {
    if (backdrop_) launcher_->scene = backdrop_->scene();
    launcher_->scale_factor = static_cast<float>(shown.effectiveDevicePixelRatio());
    // Direct, so the work finishes inside the signal, before the items are synchronised; a queued
    // call would come too late for the frame it prepares.
    connect(&shown, &QQuickWindow::beforeSynchronizing, this, &FrameDriver::before_frame, Qt::DirectConnection);
    connect(&shown, &QQuickWindow::frameSwapped, this, &FrameDriver::after_frame, Qt::DirectConnection);
    shown.installEventFilter(this);
}

bool FrameDriver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::UpdateRequest && launcher_->perf_session)
        launcher_->perf_session->frame_began();
    // The request is only noted and then passed on, because the window still has to receive it to
    // draw.
    return QObject::eventFilter(watched, event);
}

void follow_system_appearance(FrameDriver& frames, QQuickWindow& shown) {
    // The frame driver is the watcher's parent and deletes it, so the captured driver outlives the
    // callback; the captured window has to do so too.
    new PortalWatcher(
        [driver = &frames, window = &shown](appearance::WindowAppearance now) {
            driver->launcher().window_appearance = now;
            driver->launcher().palette_dirty = true;
            window->update();
        },
        &frames);
}

void FrameDriver::before_frame() {
    launcher_->scale_factor = static_cast<float>(window_.effectiveDevicePixelRatio());
    if (const auto* content = window_.contentItem()) launcher_->viewport = {content->width(), content->height()};
    const auto look = launcher_view::prepare_frame(*launcher_, owner_);
    if (backdrop_) backdrop_->set_frame_look(look, launcher_->palette.colours);
    if (launcher_->bench_scrolling()) scroll_versions();
}

void FrameDriver::after_frame() {
    if (launcher_->perf_session) launcher_->perf_session->frame_swapped();
    // The benchmark's scroll moves the list as a frame is being made, which
    // the renderer does not count as a change: only a whole new frame keeps
    // it going (a bare request would wait for the sky's next tick).
    if (launcher_->bench_scrolling())
        window_.update();
    else if (launcher_->animations.wants_frame())
        window_.requestUpdate();
}

// 24 px further down the release list, back to its top past the end.
void FrameDriver::scroll_versions() {
    // A destroyed list clears the QPointer, and a hidden one belongs to a page no longer shown;
    // both lead to a new search.
    if (!versions_list_ || !versions_list_->isVisible())
        versions_list_ = window_.contentItem() ? qt_kit::named_item(*window_.contentItem(), u"versions-list", true) : nullptr;
    QQuickItem* list = versions_list_.data();
    if (!list) return;
    const double origin = list->property("originY").toDouble();
    // With an origin of 0, 1000 px of content and a height of 400, the end is 600: 576 moves to
    // 600 and stays there, while 590 would reach 614 and returns to 0.
    const double end = origin + list->property("contentHeight").toDouble() - list->height();
    const double next = list->property("contentY").toDouble() + 24;
    list->setProperty("contentY", next > end ? origin : next);
}

}  // namespace window
