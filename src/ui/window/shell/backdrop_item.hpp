// The painted backdrop behind every page: the animated dusk scene when the
// palette is dark glass, else the light sky layer. Bakes that would stall a
// frame run on the program's threads and come back here. Under the software
// renderer it paints straight into the window, so it holds no picture of
// itself (and the renderer no copy of that picture).
#pragma once

#include <QQuickPaintedItem>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QTransform>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "launcher_view/shell/launcher.hpp"
#include "qt_kit/earliest_timer.hpp"
#include "scene/backdrop.hpp"
#include "scene/frame.hpp"
#include "sky/sky.hpp"
#include "window/shell/image_cache.hpp"
#include "window/boundary/window.hpp"

namespace window {

class BakePoster;

// The item's direct node while the scene graph keeps it: the node clears it
// as it goes, so the item never reaches a node the scene graph deleted.
struct BackdropRootLink {
    QSGNode* root = nullptr;
};

// One frame of the backdrop, worked out when the frame is prepared: drawn
// again as it is (a repaint of part of the window under a hovered button),
// it gives the same pixels, since the animation clock moves only between frames.
struct BackdropFrame {
    struct Picture {
        QRectF box;
        QImage image;
    };
    struct Piece {
        QRectF box;
        QImage image;  // none: a fill of `colour`
        QColor colour;
        double opacity = 1;
    };
    enum class Kind : std::uint8_t { None, Scene, Sky, Frozen } kind = Kind::None;
    // The dusk scene: the still sky, the breathing glow, then the shapes.
    scene::FrameShapes shapes;
    double cell = 0;
    QImage still_sky, still_sun;
    QPoint still_sun_at;
    std::array<Picture, 3> hills;
    // The light sky's pieces.
    std::vector<Piece> pieces;
    // The frame benchmark's peer: one picture.
    QImage frozen;
    // For drawing a part of the frame: where each dot, run and light can
    // touch pixels, sorted by their tops, with the tallest's height.
    struct Reach {
        QRect box;
        std::uint32_t index = 0;
    };
    struct Reaches {
        std::vector<Reach> by_top;
        int tallest = 0;
    };
    std::array<Reaches, 3> reaches;
    // One shape as it reaches the pixels: its box and everything its drawing
    // reads, so two frames holding the same mark draw it alike. A frame's
    // sorted marks, worked out once, are compared with both its neighbours.
    struct Mark {
        std::array<int, 4> box{};
        std::array<std::uint64_t, 4> drawn{};
        auto operator<=>(const Mark&) const = default;
    };
    std::optional<std::vector<Mark>> marks;
};

// Fills `frame.reaches`, so that drawing a small part of it skips the rest at
// once, and `frame.marks` unless it holds them already.
void index_backdrop_frame(BackdropFrame& frame);

// Draws `frame` through `painter`'s transform and clip.
void draw_backdrop_frame(QPainter& painter, const BackdropFrame& frame);
// The same, leaving out what cannot reach `within` (the item's pixels, the
// painter unscaled): inside `within` the pixels are those of the whole frame.
void draw_backdrop_frame(QPainter& painter, const BackdropFrame& frame, const QRect& within);
// Where the pixels of `now` may differ from those of `was`, both drawn
// unscaled into an item of `size`: a few boxes of the item's pixels, none when
// nothing moved, or nothing at all when most of the item changed.
std::optional<std::vector<QRect>> changed_areas(const BackdropFrame& was, const BackdropFrame& now, QSize size);
// `boxes` less what `covered` hides: a box wholly under it goes, one partly
// under it keeps the boxes of what shows.
std::vector<QRect> uncovered_areas(const std::vector<QRect>& boxes, const QRegion& covered);
// Where, in `backdrop`'s pixels, items drawn over it paint only opaque pixels
// this frame (opaque rectangles and glass cores, fully shown, unscaled or
// scaled but never turned, inside any clip), shrunk inward so that no
// antialiased edge or border counts. `found` gets the items whose cores count.
using Covers = std::vector<QPointer<QQuickItem>>;
QRegion covered_region(const QQuickItem& backdrop, Covers* found = nullptr);
// What `covers`, found by an earlier `covered_region`, hide now, each taken
// as the whole walk would take it now: one moved, hidden, clipped, made
// translucent or drawn under the backdrop counts as it is; an item that has
// become a cover since is not among them.
QRegion region_of_covers(const QQuickItem& backdrop, const Covers& covers);

class BackdropItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit BackdropItem(QQuickItem* parent = nullptr);
    ~BackdropItem() override;
    void paint(QPainter* painter) override;

    // The program's thread starter; without one, every bake runs in the frame.
    static void set_thread_starter(decltype(Start::start_thread) starter);
    // Bakes the first frame's scene (and its glass still, with `blur`) on the
    // program's threads while the page loads; the first frame that asks for the
    // same bake takes it instead of baking it then. Nothing without a starter.
    static void start_first_bake(const scene::BakeArgs& args, std::optional<float> blur);
    // Waits for a first bake still running, so none outlives the window module.
    static void finish_first_bake();

    const std::shared_ptr<scene::Backdrop>& scene() const { return scene_; }
    // The frame's look, from the launcher's frame step.
    void set_frame_look(const launcher_view::FrameLook& look, const colour::ColourSet& colours);
    // Whether the backdrop is waiting for its own redraw.
    bool tick_scheduled() const { return tick_.pending(); }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void start_background_bake(scene::BakeArgs args, std::weak_ptr<scene::Backdrop> handle);
    // Where a frame will be drawn: the target's pixels and the painter's state there.
    struct Target {
        QSize pixels;
        qreal ratio = 1;
        QTransform transform;
        QPainter::RenderHints hints;
    };
    BackdropFrame prepare(const Target& target);
    void prepare_scene(BackdropFrame& frame, const Target& target, double width, double height, float scale);
    void prepare_sky(BackdropFrame& frame, double width, double height, float scale);
    void prepare_still_sky(const Target& target, const scene::BakedScene& baked, double width, double height);
    void prepare_still_sun(const Target& target, const scene::BakedScene& baked, double width, double height);
    void schedule(std::chrono::nanoseconds delay);
    // How long after the frame at animation time `t` the next one can differ.
    std::chrono::nanoseconds next_change(double t, bool meteor) const;
    QRegion covered_now();
    // A tick's redraw. Painting straight into the window, the item updates
    // its own node after the scene is synchronised rather than marking itself
    // dirty: a window with a dirty item gets Qt's synthetic hover at every
    // frame, which walks every item under the pointer though nothing moved.
    void redraw();
    void redraw_node();
    // The item's size in whole pixels, as the direct node paints it.
    QSize direct_size() const;
    // The direct node's frame work, on a node this item made.
    void refresh(QSGNode* root);

    std::shared_ptr<BakePoster> poster_;
    std::shared_ptr<scene::Backdrop> scene_;
    scene::AnimationClock clock_;
    sky::SkyLayerState sky_;
    launcher_view::FrameLook look_;
    colour::ColourSet colours_;
    ImageCache images_;
    // Ids of the current bake's textures: the three hill layers.
    std::array<std::uint64_t, 3> bake_images_{};
    std::uint64_t images_of_ = 0;
    std::array<float, 3> layer_scale_{};
    // The sky as painted for a bake, a size and the target's transform.
    struct StillSkyKey {
        std::uint64_t bake = 0;
        double width = 0, height = 0;
        QTransform transform;
        QPainter::RenderHints hints;
        bool operator==(const StillSkyKey&) const = default;
    };
    StillSkyKey still_sky_key_;
    QImage still_sky_;
    // The sun's glow as stretched for the same key, and where it goes in target pixels.
    StillSkyKey still_sun_key_;
    QImage still_sun_;
    QPoint still_sun_at_;
    // The items over the backdrop that hid part of it at the last walk.
    Covers covers_;
    std::uint64_t covered_frames_ = 0;
    // The pending redraw: only the earliest one asked for stays.
    qt_kit::EarliestTimer tick_;
    // A tick came while hidden: the first showing redraws.
    bool tick_held_ = false;
    // The frame benchmark's peer: the first picture, shown again every frame.
    bool static_picture_ = false;
    QImage frozen_;
    // Test runs: the picture path under the software renderer too, and a fixed animation time.
    bool picture_path_ = false;
    // Painting straight into the window (the software renderer, unscaled).
    bool direct_ = true;
    // The direct node, while the scene graph keeps it (it clears the link as it goes).
    std::shared_ptr<BackdropRootLink> node_;
    // A redraw asked of the node, done after the next synchronisation.
    bool node_redraw_ = false;
    // The frame a tick made for that redraw, for the size it was made at.
    struct Prepared {
        QSize size;
        std::shared_ptr<BackdropFrame> frame;
        // The frame it was compared with, and what changed since (none: all of it).
        std::shared_ptr<const BackdropFrame> since;
        std::optional<std::vector<QRect>> changed;
    };
    std::optional<Prepared> pending_;
    QMetaObject::Connection synced_;
    std::optional<double> fixed_time_;
    int test_steps_ = 0;
};

}  // namespace window
