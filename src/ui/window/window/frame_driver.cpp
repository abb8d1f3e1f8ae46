#include "window/frame_driver.hpp"

#include <QQuickItem>

namespace window {

FrameDriver::FrameDriver(QQuickWindow& shown, BackdropItem* backdrop, std::shared_ptr<launcher_view::Launcher> launcher)
    : QObject(&shown), window_(shown), backdrop_(backdrop), launcher_(std::move(launcher)) {
    if (backdrop_) launcher_->scene = backdrop_->scene();
    launcher_->scale_factor = static_cast<float>(shown.effectiveDevicePixelRatio());
    connect(&shown, &QQuickWindow::beforeSynchronizing, this, &FrameDriver::before_frame, Qt::DirectConnection);
    connect(&shown, &QQuickWindow::frameSwapped, this, &FrameDriver::after_frame, Qt::DirectConnection);
}

void FrameDriver::before_frame() {
    launcher_->scale_factor = static_cast<float>(window_.effectiveDevicePixelRatio());
    if (const auto* content = window_.contentItem()) launcher_->viewport = {content->width(), content->height()};
    const auto look = launcher_view::prepare_frame(*launcher_);
    if (backdrop_) backdrop_->set_frame_look(look, launcher_->palette.colours);
}

void FrameDriver::after_frame() {
    if (launcher_->animations.wants_frame()) window_.requestUpdate();
}

}  // namespace window
