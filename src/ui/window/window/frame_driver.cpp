/*
 * Runs the launcher's per-frame work from the window's own render signals. Before each sync the
 * scale, viewport and look are renewed and handed to the backdrop; after a swap another frame is
 * requested only while an animation or the scrolling bench wants one, so the loop ends by itself.
 */
#include "window/frame_driver.hpp"

#include <QQuickItem>

namespace window {

FrameDriver::FrameDriver(QQuickWindow& shown, BackdropItem* backdrop, std::shared_ptr<launcher_view::Launcher> launcher)
    : QObject(&shown), window_(shown), backdrop_(backdrop), launcher_(std::move(launcher)) {
    if (backdrop_) launcher_->scene = backdrop_->scene();
    launcher_->scale_factor = static_cast<float>(shown.effectiveDevicePixelRatio());
    // A direct connection runs the slot inside the signal, so the look is set before this very
    // frame is synced; a queued call could come after it.
    connect(&shown, &QQuickWindow::beforeSynchronizing, this, &FrameDriver::before_frame, Qt::DirectConnection);
    connect(&shown, &QQuickWindow::frameSwapped, this, &FrameDriver::after_frame, Qt::DirectConnection);
}

void FrameDriver::before_frame() {
    launcher_->scale_factor = static_cast<float>(window_.effectiveDevicePixelRatio());
    if (const auto* content = window_.contentItem()) launcher_->viewport = {content->width(), content->height()};
    const auto look = launcher_view::prepare_frame(*launcher_);
    if (backdrop_) backdrop_->set_frame_look(look, launcher_->palette.colours);
    if (launcher_->bench_scrolling()) scroll_versions();
}

void FrameDriver::after_frame() {
    if (launcher_->animations.wants_frame() || launcher_->bench_scrolling()) window_.requestUpdate();
}

// 24 px further down the release list, back to its top past the end.
void FrameDriver::scroll_versions() {
    auto* list = window_.contentItem() ? window_.contentItem()->findChild<QQuickItem*>(QStringLiteral("versions-list"))
                                       : nullptr;
    if (!list) return;
    const double origin = list->property("originY").toDouble();
    // Measured from originY, which a list view may move: origin 0, content 1000 and height 400 end
    // at 600, so from 590 the next step wraps.
    const double end = origin + list->property("contentHeight").toDouble() - list->height();
    const double next = list->property("contentY").toDouble() + 24;
    list->setProperty("contentY", next > end ? origin : next);
}

}  // namespace window
