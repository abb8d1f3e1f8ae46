#include "window/backdrop_item.hpp"

#include <QMetaObject>
#include <QPainter>
#include <QQuickWindow>
#include <mutex>

namespace window {

// Carries a finished bake back to the GUI thread while the item lives: the
// item clears `target` under the lock when it goes away.
class BakePoster {
public:
    std::mutex mutex;
    BackdropItem* target = nullptr;
};

namespace {

decltype(Start::start_thread) thread_starter = nullptr;

struct BakeJob {
    scene::BakeArgs args;
    std::weak_ptr<scene::Backdrop> handle;
    std::shared_ptr<BakePoster> poster;
};

scene::BakedScene run_bake(const scene::BakeArgs& a) {
    return scene::bake_scene(a.width, a.height, a.scale, a.tint.has_value(), a.tint.value_or(0), a.coarse);
}

void bake_body(void* context) {
    std::unique_ptr<BakeJob> job(static_cast<BakeJob*>(context));
    auto baked = std::make_shared<scene::BakedScene>(run_bake(job->args));
    std::lock_guard lock(job->poster->mutex);
    if (!job->poster->target) return;
    QMetaObject::invokeMethod(
        job->poster->target,
        [handle = job->handle, baked, target = job->poster->target] {
            // A scene released meanwhile drops the result.
            if (auto scene = handle.lock()) {
                scene->apply_bake(std::move(*baked));
                target->update();
            }
        },
        Qt::QueuedConnection);
}

// The bake's B, G, R, A bytes are ARGB32 in memory on little-endian machines.
QImage argb_image(const scene::Image& image) {
    QImage wrapped(image.bytes.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                   static_cast<qsizetype>(image.width) * 4, QImage::Format_ARGB32);
    return wrapped.copy();
}

QImage rgba_cells(const scene::LayerCells& cells) {
    if (cells.width <= 0 || cells.height <= 0) return {};
    QImage wrapped(cells.rgba.data(), cells.width, cells.height, static_cast<qsizetype>(cells.width) * 4,
                   QImage::Format_RGBA8888);
    return wrapped.copy();
}

}  // namespace

void BackdropItem::set_thread_starter(decltype(Start::start_thread) starter) { thread_starter = starter; }

BackdropItem::BackdropItem(QQuickItem* parent) : QQuickPaintedItem(parent), poster_(std::make_shared<BakePoster>()) {
    poster_->target = this;
    // Every pixel is painted, so the scene graph can skip blending it.
    setOpaquePainting(true);
    // Pixel art: cells stay sharp when scaled.
    setAntialiasing(false);
    scene_ = scene::Backdrop::make(
        run_bake,
        [this](scene::BakeArgs args, std::weak_ptr<scene::Backdrop> handle) {
            start_background_bake(std::move(args), std::move(handle));
        },
        {});
}

BackdropItem::~BackdropItem() {
    std::lock_guard lock(poster_->mutex);
    poster_->target = nullptr;
}

void BackdropItem::start_background_bake(scene::BakeArgs args, std::weak_ptr<scene::Backdrop> handle) {
    if (!thread_starter) {
        scene_->apply_bake(run_bake(args));
        return;
    }
    thread_starter("backdrop-bake", bake_body, new BakeJob{std::move(args), std::move(handle), poster_});
}

void BackdropItem::refresh_images() {
    // Images of replaced bakes go with them.
    scene_->take_retired();
    if (images_of_ == scene_->generation()) return;
    const auto& baked = *scene_->baked();
    sky_ = argb_image(baked.sky);
    sun_ = argb_image(baked.sun);
    for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i] = rgba_cells(baked.layers[i]);
    images_of_ = scene_->generation();
}

void BackdropItem::paint(QPainter* painter) {
    const double width = this->width(), height = this->height();
    if (width < 1 || height < 1) return;
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    scene_->prepare_frame(width, height, static_cast<float>(scale));
    refresh_images();
    const auto& baked = *scene_->baked();
    const auto& land = baked.landscape;

    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The apron sample on each side is only there for smooth stretching; a
    // bake for an older size is stretched to the new one until its successor lands.
    const double stretch_x = baked.baked_width ? width / baked.baked_width : 1;
    const double stretch_y = baked.baked_height ? height / baked.baked_height : 1;
    painter->save();
    painter->scale(stretch_x, stretch_y);
    painter->drawImage(QRectF(0, 0, baked.sky_cols * baked.sky_step, baked.sky_rows * baked.sky_step), sky_,
                       QRectF(1, 1, baked.sky_cols, baked.sky_rows));
    painter->restore();
    painter->drawImage(QRectF(baked.sun_origin[0], baked.sun_origin[1], baked.sun_extent[0], baked.sun_extent[1]),
                       sun_, QRectF(1, 1, baked.sun_cells, baked.sun_cells));

    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const auto& cells = baked.layers[i];
        if (layers_[i].isNull()) continue;
        painter->drawImage(QRectF(-20 * land.cell_px, cells.top * land.cell_px, cells.width * land.cell_px,
                                  cells.height * land.cell_px),
                           layers_[i]);
    }
}

}  // namespace window
