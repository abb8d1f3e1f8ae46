#include "window/shell/backdrop_item.hpp"

#include <QHoverEvent>
#include <QMetaObject>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

#include "art/art.hpp"
#include "launcher_view/shared/motion.hpp"
#include "scene/glass_still.hpp"
#include "window/test_hooks/test_grab.hpp"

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

// The first frame's bake, made while the page loads (`start_first_bake`).
struct FirstBake {
    scene::BakeArgs args;
    std::optional<float> blur;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool taken = false;
    std::optional<scene::BakedScene> baked;
    std::optional<scene::GlassBackdrop> still;
};

// GUI thread only.
std::shared_ptr<FirstBake>& first_bake() {
    static std::shared_ptr<FirstBake> slot;
    return slot;
}

// The still that came with the first bake, until the scene asks for its still.
struct ReadyStill {
    scene::BakeKey key;
    float blur = 0;
    scene::GlassBackdrop still;
};

std::optional<ReadyStill>& ready_still() {
    static std::optional<ReadyStill> slot;
    return slot;
}

bool same_bake(const scene::BakeArgs& a, const scene::BakeArgs& b) {
    return scene::bake_key(a.width, a.height, a.scale) == scene::bake_key(b.width, b.height, b.scale) &&
           a.tint == b.tint && a.coarse == b.coarse;
}

void first_bake_body(void* context) {
    const std::unique_ptr<std::shared_ptr<FirstBake>> held(static_cast<std::shared_ptr<FirstBake>*>(context));
    FirstBake& job = **held;
    // Marked done however the bake ends, so the frame waiting for it never hangs.
    struct Done {
        FirstBake& job;
        ~Done() {
            std::lock_guard lock(job.mutex);
            job.done = true;
            job.finished.notify_all();
        }
    } done{job};
    auto baked = run_bake(job.args);
    std::optional<scene::GlassBackdrop> still;
    if (job.blur) still = scene::bake_glass_backdrop(baked.landscape, *job.blur);
    std::lock_guard lock(job.mutex);
    job.baked = std::move(baked);
    job.still = std::move(still);
}

// The scene's in-frame bake: the first bake when it matches, else a bake now.
scene::BakedScene first_or_new_bake(const scene::BakeArgs& args) {
    ready_still().reset();
    if (const auto& job = first_bake(); job && !job->taken && same_bake(job->args, args)) {
        job->taken = true;
        std::unique_lock lock(job->mutex);
        job->finished.wait(lock, [&] { return job->done; });
        if (job->baked) {
            if (job->still)
                ready_still() = ReadyStill{scene::bake_key(args.width, args.height, args.scale), *job->blur,
                                           std::move(*job->still)};
            return std::move(*job->baked);
        }
    }
    return run_bake(args);
}

void first_or_new_still(const scene::BakedScene& baked, std::optional<std::uint32_t> tint, float blur) {
    auto ready = std::exchange(ready_still(), std::nullopt);
    const scene::BakeKey key{baked.baked_width, baked.baked_height, baked.baked_scale};
    if (ready && ready->key == key && ready->blur == blur) {
        scene::set_current_still(std::move(ready->still), tint);
        return;
    }
    scene::refresh_current_still(baked, tint, blur);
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

// The bake's B, G, R, A bytes are ARGB32 in memory on little-endian machines;
// read in place, for a still painted from them there and then.
QImage argb_view(const scene::Image& image) {
    return QImage(image.bytes.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                  static_cast<qsizetype>(image.width) * 4, QImage::Format_ARGB32);
}

// Enlarged pixel art is premultiplied B, G, R, A.
QImage art_image(const art::RenderImage& image) {
    QImage wrapped(image.bgra.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                   static_cast<qsizetype>(image.width) * 4, QImage::Format_ARGB32_Premultiplied);
    return wrapped.copy();
}

QColor rgb(std::uint32_t colour, int alpha = 255) {
    return QColor(static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                  static_cast<int>(colour & 0xFF), alpha);
}

scene::Motion scene_motion() {
    switch (launcher_view::motion_mode()) {
        case launcher_view::MotionMode::Reduced: return scene::Motion::Reduced;
        case launcher_view::MotionMode::Always: return scene::Motion::Always;
        default: return scene::Motion::Full;
    }
}

sky::Motion sky_motion() {
    switch (launcher_view::motion_mode()) {
        case launcher_view::MotionMode::Reduced: return sky::Motion::Reduced;
        case launcher_view::MotionMode::Always: return sky::Motion::Always;
        default: return sky::Motion::Full;
    }
}

}  // namespace

void BackdropItem::set_thread_starter(decltype(Start::start_thread) starter) { thread_starter = starter; }

void BackdropItem::start_first_bake(const scene::BakeArgs& args, std::optional<float> blur) {
    if (!thread_starter || first_bake()) return;
    auto job = std::make_shared<FirstBake>();
    job->args = args;
    job->blur = blur;
    first_bake() = job;
    thread_starter("backdrop-first-bake", first_bake_body, new std::shared_ptr<FirstBake>(job));
}

void BackdropItem::finish_first_bake() {
    const auto job = std::exchange(first_bake(), nullptr);
    ready_still().reset();
    if (!job) return;
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done; });
}

BackdropItem::BackdropItem(QQuickItem* parent) : QQuickPaintedItem(parent), poster_(std::make_shared<BakePoster>()) {
    poster_->target = this;
    // Every pixel is painted, so the scene graph can skip blending it.
    setOpaquePainting(true);
    // The picture is painted in the window's own pixels and shown one texel to
    // a pixel, so filtering adds nothing to it: sampled unfiltered, the
    // window-sized quad of every animated frame costs a software rasteriser less.
    setSmooth(false);
    setAcceptHoverEvents(true);
    scene_ = scene::Backdrop::make(
        first_or_new_bake,
        [this](scene::BakeArgs args, std::weak_ptr<scene::Backdrop> handle) {
            start_background_bake(std::move(args), std::move(handle));
        },
        first_or_new_still);
#if defined(TORVANE_TEST_HOOKS)
    static_picture_ = static_backdrop_requested();
    picture_path_ = qEnvironmentVariable("TORVANE_TEST_BACKDROP_PICTURE") == QLatin1String("1");
    bool fixed = false;
    const double at = qEnvironmentVariable("TORVANE_TEST_BACKDROP_AT").toDouble(&fixed);
    if (fixed) fixed_time_ = at;
#endif
    tick_.setSingleShot(true);
    connect(&tick_, &QTimer::timeout, this, [this] {
        tick_scheduled_ = false;
        // Hidden (under an overlay that covers the window), the scene waits for
        // its next showing: a redraw would cost the window a frame showing nothing new.
        if (isVisible()) update();
        else tick_held_ = true;
    });
}

void BackdropItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemVisibleHasChanged && value.boolValue && std::exchange(tick_held_, false)) update();
    QQuickPaintedItem::itemChange(change, value);
}

BackdropItem::~BackdropItem() {
    {
        std::lock_guard lock(poster_->mutex);
        poster_->target = nullptr;
    }
    scene::clear_current_still();
}

void BackdropItem::start_background_bake(scene::BakeArgs args, std::weak_ptr<scene::Backdrop> handle) {
    if (!thread_starter) {
        scene_->apply_bake(run_bake(args));
        return;
    }
    thread_starter("backdrop-bake", bake_body, new BakeJob{std::move(args), std::move(handle), poster_});
}

void BackdropItem::set_frame_look(const launcher_view::FrameLook& look, const colour::ColourSet& colours) {
    const bool changed = look.show_scene != look_.show_scene || look.tint != look_.tint ||
                         !(look.blur == look_.blur) || look.performance != look_.performance || !(colours == colours_);
    look_ = look;
    colours_ = colours;
    // Only on a change: setting it again each frame makes Qt work out the
    // hovered items anew, and the pages' own hover handlers lose the pointer.
    if (acceptHoverEvents() != look.follows_pointer) setAcceptHoverEvents(look.follows_pointer);
    if (changed) update();
}

void BackdropItem::hoverMoveEvent(QHoverEvent* event) {
    const auto at = event->position();
    const bool reduced = launcher_view::motion_mode() == launcher_view::MotionMode::Reduced;
    if (look_.show_scene && look_.follows_pointer && scene_->point_at(at.x(), at.y(), width(), height(), reduced, tick_scheduled_)) update();
}

void BackdropItem::schedule(std::chrono::nanoseconds delay) {
    if (tick_scheduled_) return;
    tick_scheduled_ = true;
    tick_.start(std::chrono::duration_cast<std::chrono::milliseconds>(delay + std::chrono::microseconds(999)));
}

namespace {

// Paints the backdrop's frame straight into the software renderer's target,
// inside the region the renderer repaints.
class BackdropNode final : public QSGRenderNode {
public:
    explicit BackdropNode(QQuickWindow* shown) : window_(shown) {}
    BackdropFrame frame;
    QRectF bounds;

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(
            window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
        if (!painter) return;
        // The clip is in the target's pixels, so it goes before the transform.
        if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        painter->setRenderHints(painter->renderHints(), false);
        painter->setOpacity(1);
        draw_backdrop_frame(*painter, frame);
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return bounds; }

private:
    QQuickWindow* window_;
};

// A still picture of the target's pixels, placed where the painter's origin is.
void draw_still(QPainter& painter, QPoint at, const QImage& image) {
    const QTransform was = painter.transform();
    painter.save();
    painter.setTransform(QTransform::fromTranslate(was.dx(), was.dy()));
    painter.drawImage(at, image);
    painter.restore();
}

}  // namespace

void draw_backdrop_frame(QPainter& painter, const BackdropFrame& frame) {
    switch (frame.kind) {
        case BackdropFrame::Kind::None: return;
        case BackdropFrame::Kind::Frozen: painter.drawImage(QPointF(0, 0), frame.frozen); return;
        case BackdropFrame::Kind::Sky:
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (const auto& piece : frame.pieces) {
                painter.setOpacity(piece.opacity);
                if (piece.image.isNull()) painter.fillRect(piece.box, piece.colour);
                else painter.drawImage(piece.box, piece.image);
            }
            painter.setOpacity(1);
            return;
        case BackdropFrame::Kind::Scene: break;
    }
    const auto& shapes = frame.shapes;
    draw_still(painter, QPoint(0, 0), frame.still_sky);
    painter.save();
    painter.setOpacity(shapes.breathing);
    draw_still(painter, frame.still_sun_at, frame.still_sun);
    painter.restore();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& dot : shapes.dots) {
        painter.setBrush(rgb(dot.colour, dot.alpha));
        const QRectF box(dot.x, dot.y, dot.width, dot.height);
        if (dot.radius > 0) painter.drawRoundedRect(box, dot.radius, dot.radius);
        else painter.drawRect(box);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double cell = frame.cell;
    for (const auto& run : shapes.runs)
        painter.fillRect(QRectF(run.x * cell, run.y * cell, run.length * cell, cell), rgb(run.colour));

    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const auto& hill : frame.hills)
        if (!hill.image.isNull()) painter.drawImage(hill.box, hill.image);

    for (const auto& light : shapes.lights) {
        const auto a = static_cast<int>(std::round(std::clamp(light.glow, 0.0, 1.0) * 255));
        const auto quarter = static_cast<int>(std::round(std::clamp(light.glow / 4, 0.0, 1.0) * 255));
        const double x = light.column * cell, y = light.row * cell;
        painter.fillRect(QRectF(x, y, cell, cell), rgb(shapes.light_colour, a));
        constexpr std::array<std::array<int, 2>, 4> neighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        for (auto [dx, dy] : neighbours)
            painter.fillRect(QRectF(x + dx * cell, y + dy * cell, cell, cell), rgb(shapes.light_colour, quarter));
    }
}

void BackdropItem::paint(QPainter* painter) {
    const QPaintDevice* device = painter->device();
    const Target target{QSize(device->width(), device->height()), device->devicePixelRatioF(), painter->transform(),
                        painter->renderHints()};
    draw_backdrop_frame(*painter, prepare(target));
}

QSGNode* BackdropItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    QQuickWindow* shown = window();
    // Scaled windows keep the picture: its stills are made in its own pixels,
    // which the window's painter would scale again. Once a picture, always:
    // the picture's node is Qt's, never handed to the code below.
    if (picture_path_ || !shown || shown->rendererInterface()->graphicsApi() != QSGRendererInterface::Software ||
        shown->effectiveDevicePixelRatio() != 1)
        direct_ = false;
    if (!direct_) {
        if (old && old->type() == QSGNode::RenderNodeType) {
            delete old;
            old = nullptr;
        }
        return QQuickPaintedItem::updatePaintNode(old, data);
    }
    auto* node = static_cast<BackdropNode*>(old);
    if (width() < 1 || height() < 1) {
        delete node;
        return nullptr;
    }
    if (!node) node = new BackdropNode(shown);
    // The node paints with its transform into the window's own pixels, hints
    // cleared, as a picture of the item's size would be painted.
    const Target target{QSize(static_cast<int>(std::ceil(width())), static_cast<int>(std::ceil(height()))), 1,
                        QTransform(), QPainter::RenderHints()};
    node->frame = prepare(target);
    node->bounds = QRectF(0, 0, width(), height());
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

BackdropFrame BackdropItem::prepare(const Target& target) {
    BackdropFrame frame;
    const double width = this->width(), height = this->height();
    if (width < 1 || height < 1) return frame;
    const float scale = window() ? static_cast<float>(window()->effectiveDevicePixelRatio()) : 1.0F;
    // Textures retired during the last frame go now, and those no frame drew lately.
    images_.begin_frame();
    if (static_picture_) {
        const QSize pixels(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)));
        if (frozen_.size() != pixels) {
            frozen_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            frozen_.setDevicePixelRatio(scale);
            QPainter once(&frozen_);
            BackdropFrame first;
            prepare_scene(first, Target{pixels, scale, once.transform(), once.renderHints()}, width, height, scale);
            draw_backdrop_frame(once, first);
        }
        frame.kind = BackdropFrame::Kind::Frozen;
        frame.frozen = frozen_;
        schedule(scene::tick_interval);
        return frame;
    }
    if (look_.show_scene) prepare_scene(frame, target, width, height, scale);
    else prepare_sky(frame, width, height, scale);
    return frame;
}

void BackdropItem::prepare_scene(BackdropFrame& frame, const Target& target, double width, double height,
                                 float scale) {
    scene_->prepare_frame(width, height, scale);
    scene_->take_retired();
    if (images_of_ != scene_->generation()) {
        for (auto id : bake_images_)
            if (id) images_.retire(id);
        for (auto& id : bake_images_) id = art::next_image_id();
        images_of_ = scene_->generation();
    }
    const auto& baked = *scene_->baked();
    const auto& land = baked.landscape;
    const bool active = window() && window()->isActive();
    auto step = scene::advance_clock(clock_, std::chrono::steady_clock::now(), active, scene_motion(),
                                     scene_->parallax_target());
    if (fixed_time_) step = {*fixed_time_, false};
    if (step.animate) schedule(scene::tick_interval);
    frame.kind = BackdropFrame::Kind::Scene;
    frame.shapes = scene::frame_shapes(baked, step.t, clock_.parallax, scene_->tint());
    frame.cell = land.cell_px;

    prepare_still_sky(target, baked, width, height);
    prepare_still_sun(target, baked, width, height);
    frame.still_sky = still_sky_;
    frame.still_sun = still_sun_;
    frame.still_sun_at = still_sun_at_;

    for (std::size_t i = 0; i < 3; ++i) {
        const auto& cells = baked.layers[i];
        if (cells.width <= 0 || cells.height <= 0) continue;
        const auto& at = frame.shapes.layers[i];
        frame.hills[i].box = QRectF(at.left, at.top, at.width, at.height);
        // Cells of a whole number of target pixels, at whole-cell places, come
        // out of the nearest-pixel stretch of the cells themselves exactly as
        // from a copy enlarged beforehand, which would hold the window's width
        // of pixels per hill range.
        const double block = frame.cell * scale;
        const float factor = block == std::round(block) ? 1.0F : static_cast<float>(frame.cell);
        frame.hills[i].image = images_.get(bake_images_[i], [&] {
            return art_image(art::upscale_pixel_art(cells.rgba, static_cast<std::uint32_t>(cells.width),
                                                    static_cast<std::uint32_t>(cells.height), factor,
                                                    factor == 1.0F ? 1.0F : scale));
        });
    }
}

// The sky changes only with the bake and the size, yet stretching it smoothly
// was most of an animated frame's painting: it is painted once into a picture
// of the target's own pixels, by the same steps, and copied every frame.
void BackdropItem::prepare_still_sky(const Target& target, const scene::BakedScene& baked, double width,
                                     double height) {
    const StillSkyKey key{images_of_, width, height, target.transform, target.hints};
    if (still_sky_.size() == target.pixels && still_sky_key_ == key) return;
    // Every pixel of the sky is opaque: three bytes a pixel hold it whole.
    still_sky_ = QImage(target.pixels, QImage::Format_RGB888);
    still_sky_.setDevicePixelRatio(target.ratio);
    still_sky_.fill(Qt::transparent);
    QPainter still(&still_sky_);
    still.setTransform(key.transform);
    still.setRenderHints(key.hints);
    still.fillRect(QRectF(0, 0, width, height), rgb(0x0A0919));
    still.setRenderHint(QPainter::SmoothPixmapTransform, true);
    still.setClipRect(QRectF(0, 0, width, height));
    // The apron sample on each side is only there for smooth stretching.
    const double sw = width / std::max(baked.sky_cols, 1u), sh = height / std::max(baked.sky_rows, 1u);
    still.drawImage(QRectF(-sw, -sh, width + 2 * sw, height + 2 * sh),
                    argb_view(baked.sky));
    still_sky_key_ = key;
}

// The glow only breathes (its opacity), so it is stretched once per bake and
// size into a picture of the target's pixels around its box and copied with
// the frame's opacity: the same pixels as stretching it in every frame.
void BackdropItem::prepare_still_sun(const Target& target, const scene::BakedScene& baked, double width,
                                     double height) {
    const StillSkyKey key{images_of_, width, height, target.transform, target.hints};
    if (still_sun_key_ == key && !still_sun_.isNull()) return;
    const QRectF sun(baked.sun_origin[0], baked.sun_origin[1], baked.sun_extent[0], baked.sun_extent[1]);
    // Whole target pixels, so the stretch samples at the same points as in place.
    const QRect box = key.transform.mapRect(sun).toAlignedRect().adjusted(-1, -1, 1, 1);
    still_sun_ = QImage(box.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    still_sun_.fill(Qt::transparent);
    still_sun_at_ = box.topLeft();
    QPainter still(&still_sun_);
    still.setTransform(key.transform * QTransform::fromTranslate(-box.x(), -box.y()));
    still.setRenderHints(key.hints);
    still.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double sample = baked.sun_cells ? baked.sun_extent[0] / baked.sun_cells : 0;
    still.setClipRect(sun);
    still.drawImage(sun.adjusted(-sample, -sample, sample, sample),
                    argb_view(baked.sun));
    still_sun_key_ = key;
}

void BackdropItem::prepare_sky(BackdropFrame& frame, double width, double height, float scale) {
    const bool active = window() && window()->isActive();
    const auto now = fixed_time_ ? std::chrono::steady_clock::time_point() : std::chrono::steady_clock::now();
    const auto sky = sky::sky_layer(sky_, colours_, static_cast<float>(width), static_cast<float>(height), scale,
                                    active, now, fixed_time_ ? sky::Motion::Reduced : sky_motion());
    for (auto id : sky_.retired) images_.retire(id);
    sky_.retired.clear();
    frame.kind = BackdropFrame::Kind::Sky;
    frame.pieces.reserve(sky.pieces.size());
    for (const auto& piece : sky.pieces) {
        BackdropFrame::Piece drawn{QRectF(piece.x, piece.y, piece.width, piece.height), {}, rgb(piece.colour),
                                   piece.opacity};
        if (piece.image) {
            const auto& source = sky_.images[static_cast<std::size_t>(piece.picture)];
            drawn.image = images_.get(source.id, [&] { return art_image(source); });
        }
        frame.pieces.push_back(std::move(drawn));
    }
    if (sky.delay) schedule(std::chrono::duration_cast<std::chrono::nanoseconds>(*sky.delay));
}

}  // namespace window
