#include "window/shell/backdrop_item.hpp"

#include <QHoverEvent>
#include <QJSValue>
#include <QQmlListProperty>
#include <QMetaObject>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <map>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "art/art.hpp"
#include "launcher_view/shared/motion.hpp"
#include "scene/glass_still.hpp"
#include "window/shared/glass_item.hpp"
#include "window/test_hooks/test_grab.hpp"
#include "window/test_hooks/test_env.hpp"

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

BackdropItem::BackdropItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), poster_(std::make_shared<BakePoster>()), tick_([this] {
          // Hidden (under an overlay that covers the window), the scene waits for
          // its next showing: a redraw would cost the window a frame showing nothing new.
          if (isVisible()) redraw();
          else tick_held_ = true;
      }), node_(std::make_shared<BackdropRootLink>()) {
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
    picture_path_ = test_env::text("TORVANE_TEST_BACKDROP_PICTURE") == QLatin1String("1");
    bool fixed = false;
    const double at = test_env::text("TORVANE_TEST_BACKDROP_AT").toDouble(&fixed);
    if (fixed) fixed_time_ = at;
    test_steps_ = test_env::text("TORVANE_TEST_BACKDROP_STEPS").toInt();
    if (test_steps_ > 0 && fixed_time_) backdrop_steps_done() = false;
#endif
}

void BackdropItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemVisibleHasChanged && value.boolValue && std::exchange(tick_held_, false)) update();
    if (change == ItemSceneChange) {
        QObject::disconnect(synced_);
        node_redraw_ = false;
        if (value.window)
            synced_ = connect(value.window, &QQuickWindow::afterSynchronizing, this, &BackdropItem::redraw_node,
                              Qt::DirectConnection);
    }
    QQuickPaintedItem::itemChange(change, value);
}

void BackdropItem::redraw_node() {
    if (!std::exchange(node_redraw_, false)) return;
    // Gone meanwhile, or made for a window that is not painted straight into any more.
    if (!direct_ || !node_->root || !window() || window()->effectiveDevicePixelRatio() != 1 ||
        window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        update();
        return;
    }
    refresh(node_->root);
}

QSize BackdropItem::direct_size() const {
    return QSize(static_cast<int>(std::ceil(width())), static_cast<int>(std::ceil(height())));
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
    if (changed) {
        // A frame made at a tick before the change shows the old look.
        pending_.reset();
        update();
    }
}

void BackdropItem::hoverMoveEvent(QHoverEvent* event) {
    const auto at = event->position();
    const bool reduced = launcher_view::motion_mode() == launcher_view::MotionMode::Reduced;
    if (!look_.show_scene || !look_.follows_pointer) return;
    if (scene_->point_at(at.x(), at.y(), width(), height(), reduced, tick_.pending())) update();
    // A tick waiting for the next slow step comes at the next tick instead, to ease toward the pointer.
    else if (!reduced && tick_.pending()) schedule(scene::tick_interval);
}

void BackdropItem::schedule(std::chrono::nanoseconds delay) { tick_.arm(delay); }

namespace {

// Paints the backdrop's frame straight into the software renderer's target,
// inside the region the renderer repaints. The whole item has one node, which
// is marked for a redraw only when most of it changed; what moves between
// frames is drawn again by small patches over it, each painting the same
// frame within its own box, so the renderer repaints those boxes (and what
// lies over them) rather than the window.
class BackdropNode final : public QSGRenderNode {
public:
    explicit BackdropNode(QQuickWindow* shown) : window_(shown) {}
    std::shared_ptr<const BackdropFrame> frame;
    QRectF bounds;
    // Patches only: the frame count at which it last changed.
    std::uint64_t used = 0;

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(
            window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
        if (!painter || !frame) return;
        const QTransform transform = matrix()->toTransform();
        // The clip is in the target's pixels, so it goes before the transform.
        QRegion clip(transform.mapRect(bounds).toAlignedRect());
        if (const QRegion* given = state->clipRegion(); given && !given->isEmpty()) clip &= *given;
        if (clip.isEmpty()) return;
        // Drawn in bands of a few lines: the raster engine hands a fill of
        // many lines to its thread pool, and waking it costs more than
        // painting the small boxes that move (a clip of boxes far apart
        // spans most of the window's lines).
        constexpr int band = 32;
        const QTransform entry = painter->transform(), inverse = transform.inverted();
        const QRect reach = clip.boundingRect();
        for (int top = reach.top(); top <= reach.bottom(); top += band) {
            const QRegion part = clip & QRect(reach.left(), top, reach.width(), band);
            if (part.isEmpty()) continue;
            painter->setTransform(entry);
            painter->setClipRegion(part, Qt::ReplaceClip);
            painter->setTransform(transform);
            painter->setRenderHints(painter->renderHints(), false);
            painter->setOpacity(1);
            draw_backdrop_frame(*painter, *frame, inverse.mapRect(QRectF(part.boundingRect())).toAlignedRect());
        }
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return bounds; }

private:
    QQuickWindow* window_;
};

// The item's node: the whole backdrop first, then the patches over it, kept
// by their boxes from frame to frame (a box drawn again in the next frame
// reuses its patch, so the renderer sees no node come or go).
class BackdropRoot final : public QSGNode {
public:
    explicit BackdropRoot(std::shared_ptr<BackdropRootLink> link) : link_(std::move(link)) { link_->root = this; }
    ~BackdropRoot() override {
        if (link_->root == this) link_->root = nullptr;
    }
    BackdropNode* whole = nullptr;
    std::map<std::array<int, 4>, BackdropNode*> patches;
    std::shared_ptr<const BackdropFrame> frame;
    QSize size;
    std::uint64_t frames = 0;

private:
    std::shared_ptr<BackdropRootLink> link_;
};

int light_alpha(double glow) { return static_cast<int>(std::round(std::clamp(glow, 0.0, 1.0) * 255)); }

using Mark = BackdropFrame::Mark;

std::uint64_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Antialiased edges touch the pixels a box's border passes through; one more
// on each side keeps clear of rounding.
std::array<int, 4> reach(const QRectF& box) {
    const QRect r = box.toAlignedRect().adjusted(-1, -1, 1, 1);
    return {r.left(), r.top(), r.right(), r.bottom()};
}

QRect box_of(const std::array<int, 4>& b) { return QRect(QPoint(b[0], b[1]), QPoint(b[2], b[3])); }

// The raster engine blends a picture at the painter's opacity in 256ths,
// truncated: the same step, the same pixels.
std::uint64_t picture_opacity_step(double opacity) {
    return static_cast<std::uint64_t>(std::clamp(opacity, 0.0, 1.0) * 256);
}

// For fills too, whichever way they round it.
std::uint64_t opacity_step(double opacity) {
    const double scaled = std::clamp(opacity, 0.0, 1.0) * 256;
    return static_cast<std::uint64_t>(scaled) << 32 | static_cast<std::uint64_t>(std::lround(scaled));
}

// What stays the same while only marks move; a change of it redraws the item.
struct Ground {
    BackdropFrame::Kind kind = BackdropFrame::Kind::None;
    double cell = 0;
    std::array<std::int64_t, 4> stills{};
    QPoint sun_at;
    std::array<std::pair<QRectF, std::int64_t>, 3> hills{};
    bool operator==(const Ground&) const = default;
};

Ground ground_of(const BackdropFrame& frame) {
    Ground ground{frame.kind, frame.cell,
                  {frame.still_sky.cacheKey(), frame.still_sun.cacheKey(), frame.frozen.cacheKey(),
                   static_cast<std::int64_t>(frame.still_sky.size().width()) << 32 | frame.still_sky.size().height()},
                  frame.still_sun_at,
                  {}};
    for (std::size_t i = 0; i < frame.hills.size(); ++i)
        ground.hills[i] = {frame.hills[i].box, frame.hills[i].image.cacheKey()};
    return ground;
}

std::vector<Mark> marks_of(const BackdropFrame& frame) {
    std::vector<Mark> marks;
    if (frame.kind == BackdropFrame::Kind::Sky) {
        marks.reserve(frame.pieces.size());
        for (const auto& piece : frame.pieces)
            marks.push_back({reach(piece.box),
                             {static_cast<std::uint64_t>(piece.image.cacheKey()),
                              static_cast<std::uint64_t>(piece.colour.rgba()),
                              opacity_step(piece.opacity), 0}});
        std::sort(marks.begin(), marks.end());
        return marks;
    }
    if (frame.kind != BackdropFrame::Kind::Scene) return marks;
    const auto& shapes = frame.shapes;
    marks.reserve(shapes.dots.size() + shapes.runs.size() + shapes.lights.size() + 1);
    if (!frame.still_sun.isNull())
        marks.push_back({reach(QRectF(QRect(frame.still_sun_at, frame.still_sun.size()))),
                         {0, picture_opacity_step(shapes.breathing), 0, 0}});
    for (const auto& dot : shapes.dots)
        marks.push_back({reach(QRectF(dot.x, dot.y, dot.width, dot.height)),
                         {1, bits(dot.x) << 32 | bits(dot.y), bits(dot.width) << 32 | bits(dot.height),
                          bits(dot.radius) << 32 | std::uint64_t{dot.colour & 0xFFFFFF} << 8 | dot.alpha}});
    const double cell = frame.cell;
    for (const auto& run : shapes.runs)
        marks.push_back({reach(QRectF(run.x * cell, run.y * cell, run.length * cell, cell)),
                         {2, static_cast<std::uint64_t>(static_cast<std::uint32_t>(run.x)) << 32 |
                                 static_cast<std::uint32_t>(run.y),
                          static_cast<std::uint64_t>(static_cast<std::uint32_t>(run.length)) << 32 | run.colour, 0}});
    for (const auto& light : shapes.lights)
        marks.push_back({reach(QRectF((light.column - 1) * cell, (light.row - 1) * cell, 3 * cell, 3 * cell)),
                         {3, static_cast<std::uint64_t>(static_cast<std::uint32_t>(light.column)) << 32 |
                                 static_cast<std::uint32_t>(light.row),
                          static_cast<std::uint64_t>(light_alpha(light.glow)) << 32 |
                              static_cast<std::uint32_t>(light_alpha(light.glow / 4)),
                          shapes.light_colour}});
    std::sort(marks.begin(), marks.end());
    return marks;
}
// A still picture of the target's pixels, placed where the painter's origin
// is; only its part within `within` (unscaled: the same pixels) when given.
void draw_still(QPainter& painter, QPoint at, const QImage& image, const QRect* within) {
    const QTransform was = painter.transform();
    painter.save();
    painter.setTransform(QTransform::fromTranslate(was.dx(), was.dy()));
    if (!within) {
        painter.drawImage(at, image);
    } else if (const QRect part = within->translated(-at) & image.rect(); !part.isEmpty()) {
        painter.drawImage(part.topLeft() + at, image, part);
    }
    painter.restore();
}

}  // namespace

namespace {

void draw_frame(QPainter& painter, const BackdropFrame& frame, const QRect* within) {
    // Whether a box can touch a pixel of `within`, its antialiased edges included.
    const auto reaches = [within](const QRectF& box) { return !within || box_of(reach(box)).intersects(*within); };
    switch (frame.kind) {
        case BackdropFrame::Kind::None: return;
        case BackdropFrame::Kind::Frozen: painter.drawImage(QPointF(0, 0), frame.frozen); return;
        case BackdropFrame::Kind::Sky:
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (const auto& piece : frame.pieces) {
                if (!reaches(piece.box)) continue;
                painter.setOpacity(piece.opacity);
                if (piece.image.isNull()) painter.fillRect(piece.box, piece.colour);
                else painter.drawImage(piece.box, piece.image);
            }
            painter.setOpacity(1);
            return;
        case BackdropFrame::Kind::Scene: break;
    }
    const auto& shapes = frame.shapes;
    draw_still(painter, QPoint(0, 0), frame.still_sky, within);
    if (!frame.still_sun.isNull() && reaches(QRectF(QRect(frame.still_sun_at, frame.still_sun.size())))) {
        painter.save();
        painter.setOpacity(shapes.breathing);
        draw_still(painter, frame.still_sun_at, frame.still_sun, within);
        painter.restore();
    }
    // The shapes of one kind that reach `within`, in the order drawn: all of
    // them when the whole frame is drawn or the frame holds no index.
    std::vector<std::uint32_t> picked;
    const auto pick = [&](std::size_t kind, std::size_t count) -> const std::vector<std::uint32_t>& {
        picked.clear();
        const auto& index = frame.reaches[kind];
        if (!within || index.by_top.size() != count) {
            picked.resize(count);
            for (std::size_t i = 0; i < count; ++i) picked[i] = static_cast<std::uint32_t>(i);
            return picked;
        }
        const auto first = std::lower_bound(index.by_top.begin(), index.by_top.end(), within->top() - index.tallest,
                                            [](const BackdropFrame::Reach& r, int top) { return r.box.top() < top; });
        for (auto it = first; it != index.by_top.end() && it->box.top() <= within->bottom(); ++it)
            if (it->box.intersects(*within)) picked.push_back(it->index);
        std::sort(picked.begin(), picked.end());
        return picked;
    };
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto i : pick(0, shapes.dots.size())) {
        const auto& dot = shapes.dots[i];
        const QRectF box(dot.x, dot.y, dot.width, dot.height);
        painter.setBrush(rgb(dot.colour, dot.alpha));
        if (dot.radius > 0) painter.drawRoundedRect(box, dot.radius, dot.radius);
        else painter.drawRect(box);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double cell = frame.cell;
    for (const auto i : pick(1, shapes.runs.size())) {
        const auto& run = shapes.runs[i];
        painter.fillRect(QRectF(run.x * cell, run.y * cell, run.length * cell, cell), rgb(run.colour));
    }

    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const auto& hill : frame.hills)
        if (!hill.image.isNull() && reaches(hill.box)) painter.drawImage(hill.box, hill.image);

    for (const auto i : pick(2, shapes.lights.size())) {
        const auto& light = shapes.lights[i];
        const double x = light.column * cell, y = light.row * cell;
        const int a = light_alpha(light.glow), quarter = light_alpha(light.glow / 4);
        painter.fillRect(QRectF(x, y, cell, cell), rgb(shapes.light_colour, a));
        constexpr std::array<std::array<int, 2>, 4> neighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        for (auto [dx, dy] : neighbours)
            painter.fillRect(QRectF(x + dx * cell, y + dy * cell, cell, cell), rgb(shapes.light_colour, quarter));
    }
}

// Boxes snapped out to this grid move less from frame to frame (a star's
// sparkle growing), so the patch that draws them is kept, not replaced; and
// near stars share one box. At 16 px, fewer patches saved the renderer more
// than the larger boxes cost to paint (8 px: 10 % more of a frame's work).
constexpr int patch_grid = 16;

QRect snapped(const QRect& box) {
    const auto down = [](int v) { return v >= 0 ? v / patch_grid * patch_grid : -((-v + patch_grid - 1) / patch_grid * patch_grid); };
    const int left = down(box.left()), top = down(box.top());
    const int right = down(box.right() + patch_grid), bottom = down(box.bottom() + patch_grid);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

void draw_backdrop_frame(QPainter& painter, const BackdropFrame& frame) { draw_frame(painter, frame, nullptr); }

void draw_backdrop_frame(QPainter& painter, const BackdropFrame& frame, const QRect& within) {
    draw_frame(painter, frame, &within);
}

void index_backdrop_frame(BackdropFrame& frame) {
    if (!frame.marks) frame.marks = marks_of(frame);
    if (frame.kind != BackdropFrame::Kind::Scene) return;
    const auto& shapes = frame.shapes;
    const double cell = frame.cell;
    const auto index = [](BackdropFrame::Reaches& into, std::size_t count, const auto& box_of_shape) {
        into.by_top.clear();
        into.by_top.reserve(count);
        into.tallest = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const QRect box = box_of(reach(box_of_shape(i)));
            into.by_top.push_back({box, static_cast<std::uint32_t>(i)});
            into.tallest = std::max(into.tallest, box.height());
        }
        std::sort(into.by_top.begin(), into.by_top.end(),
                  [](const BackdropFrame::Reach& a, const BackdropFrame::Reach& b) { return a.box.top() < b.box.top(); });
    };
    index(frame.reaches[0], shapes.dots.size(), [&](std::size_t i) {
        const auto& dot = shapes.dots[i];
        return QRectF(dot.x, dot.y, dot.width, dot.height);
    });
    index(frame.reaches[1], shapes.runs.size(), [&](std::size_t i) {
        const auto& run = shapes.runs[i];
        return QRectF(run.x * cell, run.y * cell, run.length * cell, cell);
    });
    index(frame.reaches[2], shapes.lights.size(), [&](std::size_t i) {
        const auto& light = shapes.lights[i];
        return QRectF((light.column - 1) * cell, (light.row - 1) * cell, 3 * cell, 3 * cell);
    });
}

std::optional<std::vector<QRect>> changed_areas(const BackdropFrame& was, const BackdropFrame& now, QSize size) {
    // The frozen picture stands for a window redrawn whole at every tick.
    if (now.kind == BackdropFrame::Kind::Frozen || !(ground_of(was) == ground_of(now))) return std::nullopt;
    std::vector<Mark> own_before, own_after;
    const auto& before = was.marks ? *was.marks : (own_before = marks_of(was));
    const auto& after = now.marks ? *now.marks : (own_after = marks_of(now));
    std::vector<Mark> moved;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(moved));
    const QRect item(QPoint(0, 0), size);
    // Overlapping boxes become their bounding box, until none overlap: each
    // box takes in those kept before it that it overlaps, as long as it grows
    // into more (the boxes kept never overlap one another). Boxes lie on the
    // grid, so two overlap when they share a cell: each cell names the kept
    // box over it, and a box finds those it overlaps in its own cells.
    const int columns = (size.width() + patch_grid - 1) / patch_grid, rows = (size.height() + patch_grid - 1) / patch_grid;
    // Kept from call to call (the window's thread only), every cell -1 between calls.
    static std::vector<std::int32_t> owner;
    if (owner.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        owner.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -1);
    std::vector<QRect> kept;
    std::vector<bool> alive;
    const auto cells = [&](const QRect& box, auto&& each) {
        for (int row = box.top() / patch_grid; row <= box.bottom() / patch_grid; ++row)
            for (int column = box.left() / patch_grid; column <= box.right() / patch_grid; ++column)
                each(owner[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)]);
    };
    const auto cell = [&](int x, int y) -> std::int32_t& {
        return owner[static_cast<std::size_t>(y / patch_grid) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(x / patch_grid)];
    };
    for (const auto& mark : moved) {
        QRect box = snapped(box_of(mark.box)) & item;
        if (box.isEmpty()) continue;
        // Most marks that moved lie inside a box kept already (a star in the glow's box).
        if (const std::int32_t at = cell(box.left(), box.top()); at >= 0 && kept[static_cast<std::size_t>(at)].contains(box))
            continue;
        // The largest box taken in keeps its place, so only the cells outside it change hands.
        std::int32_t largest = -1;
        for (bool grew = true; grew;) {
            grew = false;
            QRect grown = box;
            cells(box, [&](std::int32_t at) {
                if (at >= 0 && alive[static_cast<std::size_t>(at)]) {
                    alive[static_cast<std::size_t>(at)] = false;
                    const QRect& other = kept[static_cast<std::size_t>(at)];
                    if (largest < 0 || std::int64_t{other.width()} * other.height() >
                                           std::int64_t{kept[static_cast<std::size_t>(largest)].width()} *
                                               kept[static_cast<std::size_t>(largest)].height())
                        largest = at;
                    grown |= other;
                    grew = true;
                }
            });
            box = grown;
        }
        if (largest < 0) {
            const auto index = static_cast<std::int32_t>(kept.size());
            kept.push_back(box);
            alive.push_back(true);
            cells(box, [&](std::int32_t& at) { at = index; });
            continue;
        }
        const QRect within = kept[static_cast<std::size_t>(largest)];
        kept[static_cast<std::size_t>(largest)] = box;
        alive[static_cast<std::size_t>(largest)] = true;
        for (int row = box.top() / patch_grid; row <= box.bottom() / patch_grid; ++row) {
            const bool crosses = row >= within.top() / patch_grid && row <= within.bottom() / patch_grid;
            for (int column = box.left() / patch_grid; column <= box.right() / patch_grid; ++column) {
                if (crosses && column == within.left() / patch_grid) column = within.right() / patch_grid + 1;
                if (column > box.right() / patch_grid) break;
                owner[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] =
                    largest;
            }
        }
    }
    std::vector<QRect> boxes;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!alive[i]) continue;
        boxes.push_back(kept[i]);
        cells(kept[i], [](std::int32_t& at) { at = -1; });
    }
    // Past half the item, or past what a frame's list of patches is worth, one redraw of it all.
    std::int64_t area = 0;
    for (const auto& box : boxes) area += std::int64_t{box.width()} * box.height();
    if (boxes.size() > 256 || 2 * area > std::int64_t{size.width()} * size.height()) return std::nullopt;
    return boxes;
}

std::vector<QRect> uncovered_areas(const std::vector<QRect>& boxes, const QRegion& covered) {
    if (covered.isEmpty()) return boxes;
    std::vector<QRect> out;
    out.reserve(boxes.size());
    for (const QRect& box : boxes) {
        if (!covered.intersects(box)) {
            out.push_back(box);
            continue;
        }
        for (const QRect& part : QRegion(box).subtracted(covered)) out.push_back(part);
    }
    return out;
}

namespace {

// The whole pixels inside `box`. An edge on a pixel boundary covers the
// pixel inside it whole; one within a pixel leaves it partly covered, and the
// next is kept clear too for the antialiased edge's rounding.
QRect inner_pixels(const QRectF& box) {
    const auto on_boundary = [](qreal at) { return std::abs(at - std::round(at)) < 1e-6; };
    const auto from = [&](qreal at) {
        return on_boundary(at) ? static_cast<int>(std::round(at)) : static_cast<int>(std::ceil(at)) + 1;
    };
    const auto to = [&](qreal at) {
        return on_boundary(at) ? static_cast<int>(std::round(at)) : static_cast<int>(std::floor(at)) - 1;
    };
    const int left = from(box.left()), top = from(box.top()), right = to(box.right()), bottom = to(box.bottom());
    return right > left && bottom > top ? QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) : QRect();
}

// The straight-edged core of a rounded box of `radius` inset by `border`:
// the two bands between its corners' arcs.
std::array<QRectF, 2> rounded_core(const QRectF& box, qreal radius, qreal border) {
    const qreal round = std::max(radius, border);
    return {box.adjusted(round, border, -round, -border), box.adjusted(border, round, -border, -round)};
}

// The core, in the item's own coordinates, of what `item` itself paints with
// opaque pixels only, if any.
std::optional<std::array<QRectF, 2>> opaque_core(const QQuickItem& item) {
    const QRectF own(0, 0, item.width(), item.height());
    if (const auto* glass = qobject_cast<const GlassLayerItem*>(&item))
        return glass->paints_opaque() ? std::optional(rounded_core(own, glass->radius(), 0)) : std::nullopt;
    if (std::strcmp(item.metaObject()->className(), "QQuickRectangle") != 0) return std::nullopt;
    if (item.property("color").value<QColor>().alpha() != 255) return std::nullopt;
    if (const QJSValue gradient = item.property("gradient").value<QJSValue>(); !gradient.isUndefined() && !gradient.isNull())
        return std::nullopt;
    qreal border = 0;
    if (const auto* pen = qvariant_cast<QObject*>(item.property("border")))
        border = std::max<qreal>(0, pen->property("width").toReal());
    return rounded_core(own, item.property("radius").toReal(), border);
}

// Axis-aligned, unmirrored: a box maps onto a box.
bool keeps_boxes(const QTransform& transform) {
    return transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0;
}

QTransform to_scene(const QQuickItem& item, bool& mapped) { return item.itemTransform(nullptr, &mapped); }

// One item of a walk down from the backdrop's later siblings: whether it (and
// so what it holds) can count, its opaque core (when `core` is given) within
// `clip` put there, and `clip` narrowed to what its children may show in. The
// transform to the scene, which walks up to the root, is worked out only where
// a box is mapped, or where the item may turn what it holds.
bool cover_step(QQuickItem& item, QRectF& clip, const QQuickItem& backdrop, std::vector<QRect>* core) {
    if (!item.isVisible() || item.opacity() < 1) return false;
    // A turned or mirrored item's children may lie anywhere: none of them counts.
    if (item.rotation() != 0 || item.scale() <= 0) return false;
    bool mapped = true;
    if (auto transforms = item.transform(); transforms.count && transforms.count(&transforms) > 0)
        if (!keeps_boxes(to_scene(item, mapped)) || !mapped) return false;
    const auto parts = core ? opaque_core(item) : std::nullopt;
    if (parts || item.clip()) {
        const QTransform scene = to_scene(item, mapped);
        if (!mapped) return false;
        if (parts)
            for (const QRectF& part : *parts)
                if (const QRectF shown = scene.mapRect(part) & clip; !shown.isEmpty())
                    if (const QRect pixels = inner_pixels(backdrop.mapRectFromScene(shown)); !pixels.isEmpty())
                        core->push_back(pixels);
        if (item.clip()) clip &= scene.mapRect(QRectF(0, 0, item.width(), item.height()));
    }
    return !clip.isEmpty();
}

// A cover wholly inside those found before it (a panel's opaque rows) is not
// kept in `found`: checked again at every frame, such items cost more than
// they save.
void collect_covers(QQuickItem& item, QRectF clip, const QQuickItem& backdrop, QRegion& into, Covers* found) {
    std::vector<QRect> core;
    const bool onward = cover_step(item, clip, backdrop, &core);
    bool adds = false;
    for (const QRect& part : core) {
        if (found && !adds) adds = !QRegion(part).subtracted(into).isEmpty();
        into += part;
    }
    if (adds) found->emplace_back(&item);
    if (!onward) return;
    for (QQuickItem* child : item.childItems()) collect_covers(*child, clip, backdrop, into, found);
}

const QRectF everywhere(-1e6, -1e6, 2e6, 2e6);

// Only what is drawn after the backdrop counts: its later siblings at its z or above.
bool drawn_after(const QQuickItem& sibling, const QQuickItem& backdrop, const QList<QQuickItem*>& siblings) {
    if (sibling.z() != backdrop.z()) return sibling.z() > backdrop.z();
    return siblings.indexOf(&sibling) > siblings.indexOf(&backdrop);
}

}  // namespace

QRegion covered_region(const QQuickItem& backdrop, Covers* found) {
    QRegion covered;
    const QQuickItem* parent = backdrop.parentItem();
    if (!backdrop.window() || !parent) return covered;
    const auto siblings = parent->childItems();
    for (QQuickItem* sibling : siblings)
        if (sibling != &backdrop && drawn_after(*sibling, backdrop, siblings))
            collect_covers(*sibling, everywhere, backdrop, covered, found);
    return covered;
}

QRegion region_of_covers(const QQuickItem& backdrop, const Covers& covers) {
    QRegion covered;
    const QQuickItem* parent = backdrop.parentItem();
    if (!backdrop.window() || !parent) return covered;
    const auto siblings = parent->childItems();
    // Each item on the way down to a cover, with the clip its children show
    // in, or none when nothing under it counts; covers share most of the way.
    std::map<const QQuickItem*, std::optional<QRectF>> ways;
    const auto way_to = [&](auto& self, QQuickItem& item) -> std::optional<QRectF> {
        if (const auto known = ways.find(&item); known != ways.end()) return known->second;
        std::optional<QRectF> clip;
        if (QQuickItem* above = item.parentItem(); above == parent) {
            if (drawn_after(item, backdrop, siblings)) clip = everywhere;
        } else if (above) {
            clip = self(self, *above);
        }
        if (clip && !cover_step(item, *clip, backdrop, nullptr)) clip.reset();
        ways.emplace(&item, clip);
        return clip;
    };
    std::vector<QRect> core;
    for (const auto& cover : covers) {
        if (!cover || cover == &backdrop || !cover->parentItem()) continue;
        auto clip = cover->parentItem() == parent ? (drawn_after(*cover, backdrop, siblings) ? std::optional(everywhere)
                                                                                           : std::nullopt)
                                                  : way_to(way_to, *cover->parentItem());
        if (!clip) continue;
        core.clear();
        cover_step(*cover, *clip, backdrop, &core);
        for (const QRect& part : core) covered += part;
    }
    return covered;
}

void BackdropItem::redraw() {
    if (!direct_ || !node_->root || !window()) {
        update();
        return;
    }
    // A window not on screen (minimised) draws no frame until it is shown
    // again; working the frame out now would only keep the ticks going.
    if (!window()->isExposed()) {
        node_redraw_ = true;
        window()->update();
        return;
    }
    // The frame is worked out at the tick: one that shows nothing new (the
    // stars between their steps, the clouds between cells) costs the window
    // no frame; one that does is drawn at the next synchronisation.
    // Its marks are enough to tell; what drawing needs is worked out for a frame drawn.
    Prepared next;
    next.size = direct_size();
    next.frame = std::make_shared<BackdropFrame>(prepare(Target{next.size, 1, QTransform(), QPainter::RenderHints()}));
    next.frame->marks = marks_of(*next.frame);
    const auto* root = static_cast<const BackdropRoot*>(node_->root);
    if (root->frame && root->size == next.size) {
        next.since = root->frame;
        next.changed = changed_areas(*root->frame, *next.frame, next.size);
        if (next.changed && next.changed->empty()) return;
    }
    pending_ = std::move(next);
    node_redraw_ = true;
    window()->update();
}

// While the meteor crosses or the parallax eases toward the pointer, every
// tick moves something; else nothing moves before the next slow step or the
// next meteor, and the ticks between would only find the same frame.
std::chrono::nanoseconds BackdropItem::next_change(double t, bool meteor) const {
    const auto target = scene_->parallax_target();
    constexpr double settled = 1e-4;
    if (meteor || std::abs(target[0] - clock_.parallax[0]) > settled || std::abs(target[1] - clock_.parallax[1]) > settled)
        return scene::tick_interval;
    double next = scene::slow_time(t) + scene::slow_step;
    if (const auto meteor_at = scene::next_meteor(t)) next = std::min(next, *meteor_at);
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(next - t));
    // Woken a hair after the step, so the frame's time is inside it.
    return std::clamp<std::chrono::nanoseconds>(wait + std::chrono::milliseconds(1), std::chrono::milliseconds(1),
                                                std::chrono::nanoseconds(scene::tick_interval) * 4);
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
        if (old && old->type() == QSGNode::BasicNodeType) {
            delete old;
            old = nullptr;
        }
        return QQuickPaintedItem::updatePaintNode(old, data);
    }
    auto* root = static_cast<BackdropRoot*>(old);
    if (width() < 1 || height() < 1) {
        delete root;
        return nullptr;
    }
    if (!root) {
        root = new BackdropRoot(node_);
        root->whole = new BackdropNode(shown);
        root->appendChildNode(root->whole);
    }
    // This synchronisation draws the newest frame: a redraw asked meanwhile is done.
    node_redraw_ = false;
    refresh(root);
    return root;
}

void BackdropItem::refresh(QSGNode* node) {
    auto* root = static_cast<BackdropRoot*>(node);
    QQuickWindow* shown = window();
    // The node paints with its transform into the window's own pixels, hints
    // cleared, as a picture of the item's size would be painted.
    const QSize size = direct_size();
    // The tick's frame when it was made for this size; else a frame now.
    std::shared_ptr<const BackdropFrame> frame;
    std::optional<std::vector<QRect>> changed;
    bool compared = false;
    if (auto ready = std::exchange(pending_, std::nullopt); ready && ready->size == size) {
        index_backdrop_frame(*ready->frame);
        frame = std::move(ready->frame);
        // Compared at the tick with the frame still shown: the same answer.
        if (ready->since && ready->since == root->frame && root->size == size) {
            changed = std::move(ready->changed);
            compared = true;
        }
    } else {
        auto made = std::make_shared<BackdropFrame>(prepare(Target{size, 1, QTransform(), QPainter::RenderHints()}));
        index_backdrop_frame(*made);
        frame = std::move(made);
    }
    if (!compared && root->frame && root->size == size) changed = changed_areas(*root->frame, *frame, size);
    // What moves under an opaque panel is not seen: its pixels are drawn when
    // the panel goes or changes, from the newest frame, as every repaint is.
    if (changed && !changed->empty()) changed = uncovered_areas(*changed, covered_now());
    ++root->frames;
    root->frame = frame;
    root->size = size;
    root->whole->frame = frame;
    root->whole->bounds = QRectF(0, 0, width(), height());
    // Every node draws the newest frame, whichever the renderer asks for.
    for (auto& [box, patch] : root->patches) patch->frame = frame;
    if (!changed) {
        root->whole->markDirty(QSGNode::DirtyMaterial);
        // Patches cover the whole node's pixels, which the renderer leaves to them.
        for (auto& [box, patch] : root->patches) patch->markDirty(QSGNode::DirtyMaterial);
        return;
    }
    for (const QRect& box : *changed) {
        const std::array<int, 4> key{box.x(), box.y(), box.width(), box.height()};
        auto& patch = root->patches[key];
        if (!patch) {
            patch = new BackdropNode(shown);
            patch->frame = frame;
            patch->bounds = QRectF(box);
            root->appendChildNode(patch);
        }
        patch->used = root->frames;
        patch->markDirty(QSGNode::DirtyMaterial);
    }
    // Patches not drawn again for a while go: every opaque node kept costs
    // the renderer's region sums at every frame, however still it is. But a
    // node leaving has the software renderer repaint the whole window, every
    // item over the backdrop included, so they go together once enough of
    // them are idle, not a few at a time every few frames.
    constexpr std::uint64_t kept_frames = 24, pruned_every = 8;
    constexpr std::size_t idle_pruned = 64;
    if (root->frames % pruned_every == 0) {
        const auto idle = [&](const auto& entry) { return root->frames - entry.second->used >= kept_frames; };
        if (static_cast<std::size_t>(std::count_if(root->patches.begin(), root->patches.end(), idle)) >= idle_pruned)
            std::erase_if(root->patches, [&](const auto& entry) {
                if (!idle(entry)) return false;
                root->removeChildNode(entry.second);
                delete entry.second;
                return true;
            });
    }
}

// Walking every item over the backdrop was most of a moving frame's own work:
// the covers a walk finds are checked again at each frame as they are then,
// and looked for anew every few frames. One that comes between two walks only
// has the backdrop draw more under it meanwhile.
QRegion BackdropItem::covered_now() {
    constexpr std::uint64_t walked_every = 16;
    if (covered_frames_++ % walked_every != 0) return region_of_covers(*this, covers_);
    covers_.clear();
    return covered_region(*this, &covers_);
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
    if (fixed_time_) {
        step = {*fixed_time_, false};
        // Test runs: a fixed time moving on by one tick a frame, for the frames asked.
        if (test_steps_ > 0) {
            --test_steps_;
            *fixed_time_ += std::chrono::duration<double>(scene::tick_interval).count();
            schedule(scene::tick_interval);
        } else {
            backdrop_steps_done() = true;
        }
    }
    frame.kind = BackdropFrame::Kind::Scene;
    frame.shapes = scene::frame_shapes(baked, step.t, clock_.parallax, scene_->tint());
    if (step.animate) schedule(next_change(step.t, frame.shapes.meteor));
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
    // Every pixel of the sky is opaque. Kept in the window's own four-byte
    // format, a repaint copies its rows instead of converting them.
    still_sky_ = QImage(target.pixels, QImage::Format_RGB32);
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
