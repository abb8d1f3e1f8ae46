/*
 * Shows the figure drawn by a `wardrobe_page::Viewer` inside a QML item. Input, outfit changes,
 * window activation and the timer end in `schedule_draw`. The next polish then asks the viewer for
 * a frame and keeps it with its content box and tiles, and the scene graph sync after it turns
 * that into a texture and nodes. The viewer exists only once the item has a size above zero, so
 * code that can run earlier has to check for it. When the viewer names a delay, the single-shot
 * timer starts the same path again. Test hooks log events, save frames and time them, and are
 * empty functions in other builds.
 */
#include "window/wardrobe/viewer_item.hpp"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <QWheelEvent>
#include <chrono>
#include <cmath>
#include <utility>

#include "launcher_view/shared/motion.hpp"
#include "torvane-cosmetics/item.hpp"
#include "window/start/renderer_choice.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

// Emotes are started and frames are drawn on this one monotonic clock, so a change of the system
// time does not make an animation jump.
std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }

bool motion_on() { return launcher_view::motion_mode() != launcher_view::MotionMode::Reduced; }

// The frame's figure over one texture: its opaque tiles drawn without
// blending and its edge tiles blended, the clear tiles not drawn at all (the
// software GL pays for every texel it blends).
class FrameNode : public QSGNode {
public:
    // The opaque node is appended first, so the blended edge tiles come after it in paint order.
    // Both are children of this node and are deleted with it.
    FrameNode() : opaque_(part(true)), blended_(part(false)) {}

    bool has_texture() const { return texture_ != nullptr; }
    // Replaces the texture; the old one goes, which the scene graph no longer shows by then.
    void set_texture(QSGTexture* texture) {
        texture->setFiltering(QSGTexture::Nearest);
        // Both nodes get the new texture before `texture_` drops the old one, so no material is
        // left pointing at a deleted texture.
        for (auto* node : {opaque_, blended_}) {
            static_cast<QSGTextureMaterial*>(node->material())->setTexture(texture);
            // Null for the blended node, which was given no opaque material.
            if (auto* opaque = static_cast<QSGOpaqueTextureMaterial*>(node->opaqueMaterial())) {
                opaque->setTexture(texture);
                // Has to follow `setTexture`, which turns blending on again for a texture with an
                // alpha channel, as these have.
                opaque->setFlag(QSGMaterial::Blending, false);  // its tiles hold only pixels of full alpha
            }
            node->markDirty(DirtyMaterial);
        }
        texture_.reset(texture);
    }
    // The tiles, in the frame's pixels, of the texture holding `part` of the
    // frame, placed at (kx, ky) item units a pixel.
    void set_tiles(const wardrobe_page::FrameTiles& tiles, const QRect& part, qreal kx, qreal ky) {
        fill(opaque_, tiles.opaque, part, kx, ky);
        fill(blended_, tiles.blended, part, kx, ky);
    }

private:
    // Starts with zero vertices, so a node draws nothing until `fill` gives it tiles. The flags
    // hand geometry and materials to the node, while the texture stays with `texture_`.
    QSGGeometryNode* part(bool opaque) {
        auto* node = new QSGGeometryNode;
        node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0));
        node->geometry()->setDrawingMode(QSGGeometry::DrawTriangles);
        // Under a fading page the blended material keeps the opacity; at full opacity the opaque one is used.
        auto* blended = new QSGTextureMaterial;
        blended->setFiltering(QSGTexture::Nearest);
        node->setMaterial(blended);
        if (opaque) {
            auto* solid = new QSGOpaqueTextureMaterial;
            solid->setFiltering(QSGTexture::Nearest);
            node->setOpaqueMaterial(solid);
        }
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial | QSGNode::OwnsOpaqueMaterial);
        appendChildNode(node);
        return node;
    }
    // Rebuilds a node's triangles from the boxes. Positions count from the frame's corner but
    // texture coordinates from the corner of `part`, as only that part is in the texture. With kx
    // 0.5 and a part at x 4 that is 32 wide, a box from 10 to 20 lies at x 5 to 10 and reads u
    // 6/32 = 0.1875 to 16/32 = 0.5.
    static void fill(QSGGeometryNode* node, const std::vector<torvane_cosmetics::PixelBox>& boxes, const QRect& part,
                     qreal kx, qreal ky) {
        QSGGeometry* geometry = node->geometry();
        // Two triangles a box without an index, so six vertices; the loop must write exactly that
        // many. An empty list leaves zero vertices, which also clears the tiles of the frame
        // before.
        geometry->allocate(static_cast<int>(boxes.size() * 6));
        auto* vertex = geometry->vertexDataAsTexturedPoint2D();
        const auto tw = static_cast<float>(part.width()), th = static_cast<float>(part.height());
        for (const auto& box : boxes) {
            const auto x0 = static_cast<float>(box.x0 * kx), x1 = static_cast<float>(box.x1 * kx);
            const auto y0 = static_cast<float>(box.y0 * ky), y1 = static_cast<float>(box.y1 * ky);
            const float u0 = (static_cast<float>(box.x0) - static_cast<float>(part.x())) / tw;
            const float u1 = (static_cast<float>(box.x1) - static_cast<float>(part.x())) / tw;
            const float v0 = (static_cast<float>(box.y0) - static_cast<float>(part.y())) / th;
            const float v1 = (static_cast<float>(box.y1) - static_cast<float>(part.y())) / th;
            vertex++->set(x0, y0, u0, v0);
            vertex++->set(x1, y0, u1, v0);
            vertex++->set(x0, y1, u0, v1);
            vertex++->set(x1, y0, u1, v0);
            vertex++->set(x1, y1, u1, v1);
            vertex++->set(x0, y1, u0, v1);
        }
        node->markDirty(DirtyGeometry);
    }

    QSGGeometryNode *opaque_, *blended_;
    std::unique_ptr<QSGTexture> texture_;
};

}  // namespace

QImage shared_image(const wardrobe_page::Picture& picture) {
    return shared_image(picture, QRect(0, 0, static_cast<int>(picture->width), static_cast<int>(picture->height)));
}

// Wraps the picture's rows without copying. `picture` must not be null and `part` must lie inside
// it, as neither is checked here. The stride stays that of the whole picture: at a width of 600 it
// is 2400 bytes, and a part at (10, 20) starts at byte 20 * 2400 + 10 * 4 = 48040.
QImage shared_image(const wardrobe_page::Picture& picture, const QRect& part) {
    // A second handle on the heap, which the cleanup function deletes once the last QImage sharing
    // these bytes is gone.
    auto* held = new wardrobe_page::Picture(picture);
    const auto stride = static_cast<qsizetype>(picture->width) * 4;
    return QImage(
        picture->bgra.data() + part.y() * stride + static_cast<qsizetype>(part.x()) * 4, part.width(), part.height(),
        stride, QImage::Format_ARGB32_Premultiplied,
        [](void* info) { delete static_cast<wardrobe_page::Picture*>(info); }, held);
}

ViewerItem::ViewerItem(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph does not call `updatePaintNode`.
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::OpenHandCursor);
    redraw_.setSingleShot(true);
    connect(&redraw_, &QTimer::timeout, this, [this] { schedule_draw(); });
    started_.start();
}

ViewerItem::~ViewerItem() = default;

// Before there is a viewer the outfit waits for the first real size, and a later one replaces it.
// Afterwards a frame is asked for only if the viewer reports a change.
void ViewerItem::set_outfit(wardrobe_page::Outfit outfit) {
    if (!viewer_) {
        waiting_outfit_ = std::move(outfit);
        return;
    }
    if (!viewer_->set_outfit(std::move(outfit), motion_on())) return;
    log_event("outfit");
    schedule_draw();
}

// Unlike an outfit, an emote handed over before the viewer exists is not kept.
void ViewerItem::play_emote(std::shared_ptr<const torvane_cosmetics::PoseSource> emote) {
    if (viewer_ && viewer_->play_emote(std::move(emote), now())) schedule_draw();
}

void ViewerItem::resetView() {
    if (viewer_ && viewer_->reset_view()) schedule_draw();
}

void ViewerItem::geometryChange(const QRectF& now_box, const QRectF& before) {
    QQuickItem::geometryChange(now_box, before);
    // A mere move needs no new frame. A size with an empty side makes no viewer and leaves a
    // waiting outfit where it is.
    if (now_box.size() == before.size() || now_box.width() <= 0 || now_box.height() <= 0) return;
    // The viewer draws at its size; a new size is a new viewer with the same outfit.
    std::optional<wardrobe_page::Outfit> outfit = std::move(waiting_outfit_);
    // A moved-from optional still counts as filled; without the reset the next size change would
    // hand over an emptied outfit.
    waiting_outfit_.reset();
    viewer_ = std::make_unique<wardrobe_page::Viewer>(static_cast<float>(now_box.width()),
                                                      static_cast<float>(now_box.height()));
    // An outfit handed over by the page wins over the test outfit.
    if (test_outfit_ && !outfit) load_test_outfit();
    if (outfit) {
        viewer_->set_outfit(std::move(*outfit), motion_on());
        log_event("outfit");
    }
    schedule_draw();
}

void ViewerItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange) return;
    // The item may move to another window or to none; the window it left must no longer ask for
    // draws.
    disconnect(activation_);
    // The window's activation starts and pauses the animation.
    if (data.window) activation_ = connect(data.window, &QWindow::activeChanged, this, [this] { schedule_draw(); });
    arm_frame_timing(data.window);
}

void ViewerItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !viewer_) {
        event->ignore();
        return;
    }
    // Press and move both use scene coordinates, so the viewer compares points of one system.
    const QPointF at = event->scenePosition();
    viewer_->press(static_cast<float>(at.x()), static_cast<float>(at.y()));
    setCursor(Qt::ClosedHandCursor);
    setKeepMouseGrab(true);  // a page that flicks does not take the drag over
    emit dragging_changed();
    // Logged after the press and the cursor change, so the line shows the drag as begun.
    log_event("drag");
    event->accept();  // the press keeps the mouse: moves and the release come here, wherever they happen
}

void ViewerItem::mouseMoveEvent(QMouseEvent* event) {
    if (!viewer_) return;
    // A move without the left button means the release did not arrive here, so the drag ends now
    // instead of following a free pointer.
    if (!(event->buttons() & Qt::LeftButton)) {
        end_drag();
        return;
    }
    const QPointF at = event->scenePosition();
    if (viewer_->move(static_cast<float>(at.x()), static_cast<float>(at.y()))) schedule_draw();
}

void ViewerItem::mouseReleaseEvent(QMouseEvent*) { end_drag(); }
void ViewerItem::mouseUngrabEvent() { end_drag(); }

// Reached from the release, the lost grab and a move without the button, often more than once for
// one drag. The tracking check turns the repeats into nothing, so the signal goes out once.
void ViewerItem::end_drag() {
    if (!viewer_ || !viewer_->tracking()) return;
    // Comes before the signal, as `dragging` reads the viewer's tracking state.
    viewer_->release();
    setKeepMouseGrab(false);
    setCursor(Qt::OpenHandCursor);
    emit dragging_changed();
    log_event("drag");
}

void ViewerItem::set_page_scroll(qreal scroll) {
    if (scroll == page_scroll_) return;
    page_scroll_ = scroll;
    log_event("scroll");
}

// One wheel notch is an angle of 120, so 240 gives 2 lines; devices that send only pixels get one
// line for 40. A purely horizontal turn gives 0 lines and is passed on.
void ViewerItem::wheelEvent(QWheelEvent* event) {
    float lines = 0;
    if (!event->angleDelta().isNull()) lines = static_cast<float>(event->angleDelta().y()) / 120;
    else lines = static_cast<float>(event->pixelDelta().y()) / 40;
    if (viewer_ && lines != 0 && viewer_->wheel(lines)) {
        schedule_draw();
        event->accept();
        return;
    }
    event->ignore();  // at a limit the page scrolls instead
}

// Several calls before the next frame fold into one polish, so a burst of mouse moves costs one
// draw.
void ViewerItem::schedule_draw() {
    // The draw is the next frame's polish; the item is marked for that frame's
    // sync now, as an update asked for in the polish would render the window
    // a second time.
    update();
    polish();
}

void ViewerItem::updatePolish() {
    // The timing peer: it stamps the polish and asks again in 50 ms, but never reaches the viewer.
    if (timing_empty_) {
        polish_started_ns_ = started_.nsecsElapsed();
        redraw_.start(50);
        return;
    }
    if (!viewer_ || !window()) return;
    polish_started_ns_ = started_.nsecsElapsed();
    // The viewer gets the device pixel ratio so that its frames can match the screen's pixels,
    // which nearest filtering needs to stay sharp.
    const float scale = static_cast<float>(window()->effectiveDevicePixelRatio());
    const bool animate =
        window()->isActive() || launcher_view::motion_mode() == launcher_view::MotionMode::Always;
    const auto drawn = viewer_->draw(now(), scale, animate);
    // Picture, content box and tiles are replaced together, since the sync cuts the texture by one
    // and places the others on it. Without a new frame the shown ones stay.
    if (drawn.new_frame) {
        shown_ = viewer_->frame();
        shown_content_ = viewer_->frame_content();
        shown_cover_ = viewer_->frame_cover();
        new_picture_ = true;
        log_event("frame");
        emit frame_drawn();
    }
    // A running timer is left alone: with 10 ms to go, an extra polish from a drag does not push
    // the next animation frame back.
    if (drawn.delay && !redraw_.isActive()) redraw_.start(static_cast<int>(drawn.delay->count()));
}

// Runs while the window's thread is blocked for the sync, so the item's fields can be read here
// even with a separate render thread.
QSGNode* ViewerItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Clears the flag as it reads it, so a frame is uploaded once and a sync without a new one
    // reuses the texture.
    const bool fresh = std::exchange(new_picture_, false);
    if (fresh && viewer_) viewer_->take_retired();
    // With nothing to show the node goes, and its texture with it. A node made later starts
    // without a texture, which is why the uploads below test for that as well as for a fresh
    // frame.
    if (!shown_ || shown_->width == 0 || shown_content_.empty() || timing_empty_) {
        delete old;
        return nullptr;
    }
    // Only the part of the frame that holds the figure is uploaded.
    const QRect part(static_cast<int>(shown_content_.x0), static_cast<int>(shown_content_.y0),
                     static_cast<int>(shown_content_.x1 - shown_content_.x0),
                     static_cast<int>(shown_content_.y1 - shown_content_.y0));
    // Item units for one frame pixel: an item 300 wide showing a frame of 600 pixels gives 0.5.
    const qreal kx = width() / shown_->width, ky = height() / shown_->height;
    // Decides which type `old` is cast to, so the answer must stay the same for as long as a node
    // lives.
    if (software_renderer(*window())) {
        // The software renderer draws no geometry of ours: the part is drawn
        // whole, its clear pixels blending to nothing as the tiles leave them.
        auto* image = static_cast<QSGImageNode*>(old);
        if (!image) {
            image = window()->createImageNode();
            // The node deletes its texture when it is replaced or the node goes.
            image->setOwnsTexture(true);
            image->setFiltering(QSGTexture::Nearest);
        }
        if (fresh || !image->texture()) image->setTexture(window()->createTextureFromImage(shared_image(shown_, part)));
        image->setRect(QRectF(part.x() * kx, part.y() * ky, part.width() * kx, part.height() * ky));
        return image;
    }
    auto* node = static_cast<FrameNode*>(old);
    if (!node) node = new FrameNode;
    // The texture holds the frame itself until it is uploaded, not a copy of it.
    if (fresh || !node->has_texture()) node->set_texture(window()->createTextureFromImage(shared_image(shown_, part)));
    // Set at each sync, not just for a fresh frame, because the item's size changes kx and ky.
    node->set_tiles(shown_cover_, part, kx, ky);
    return node;
}

// Switched on before the item has a size, it only leaves the flag, and `geometryChange` loads the
// outfit once the viewer is made.
void ViewerItem::set_test_outfit(bool on) {
    test_outfit_ = on;
    if (on && viewer_) load_test_outfit();
}

#ifdef TORVANE_TEST_HOOKS
// TORVANE_TEST_VIEWER_OUTFIT names a JSON file {"items": [item file paths],
// "emote": item file path or absent, "skin": "character" or "mannequin"}.
void ViewerItem::load_test_outfit() {
    // Needs `viewer_`, which both callers make sure of. If the file can't be opened, what is worn
    // stays.
    QFile file(test_env::text("TORVANE_TEST_VIEWER_OUTFIT"));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonObject described = QJsonDocument::fromJson(file.readAll()).object();
    auto read_item = [](const QString& path) -> wardrobe_page::Model {
        QFile item(path);
        if (!item.open(QIODevice::ReadOnly)) return nullptr;
        const QByteArray bytes = item.readAll();
        auto loaded = torvane_cosmetics::load_item(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!loaded) return nullptr;
        return std::make_shared<const torvane_cosmetics::Item>(std::move(*loaded));
    };
    wardrobe_page::Outfit outfit;
    // Items that can't be read or parsed are left out and the rest are still worn.
    for (const auto& path : described.value(QStringLiteral("items")).toArray())
        if (auto item = read_item(path.toString())) outfit.items.push_back(std::move(item));
    // Any other value, or none, gives the default character skin.
    outfit.skin = described.value(QStringLiteral("skin")).toString() == QLatin1String("mannequin")
                      ? wardrobe_page::mannequin_skin()
                      : wardrobe_page::default_character_skin();
    viewer_->set_outfit(std::move(outfit), motion_on());
    const QString emote = described.value(QStringLiteral("emote")).toString();
    if (!emote.isEmpty()) viewer_->play_emote(wardrobe_page::emote_playback(read_item(emote), 0), now());
}

// TORVANE_TEST_VIEWER_LOG gets one JSON line an event (a page's outfit handed
// over, a frame, a drag, a scroll); TORVANE_TEST_VIEWER_SHOTS
// a folder that receives each frame as frame-N.png.
void ViewerItem::log_event(const char* kind) {
    if (!viewer_ || !window()) return;
    const QString log = test_env::text("TORVANE_TEST_VIEWER_LOG");
    if (!log.isEmpty()) {
        // Opened and closed for each event, so a line is on file as soon as the event is over.
        QFile file(log);
        if (file.open(QIODevice::Append)) {
            const auto view = viewer_->view();
            const QJsonObject line{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                                   {QStringLiteral("frame"), frames_drawn()},
                                   {QStringLiteral("cursor"), cursor().shape() == Qt::ClosedHandCursor ? "closed" : "open"},
                                   {QStringLiteral("ms"), static_cast<double>(started_.elapsed())},
                                   {QStringLiteral("yaw"), view.yaw},
                                   {QStringLiteral("pitch"), view.pitch},
                                   {QStringLiteral("zoom"), view.zoom},
                                   {QStringLiteral("items"), static_cast<qint64>(viewer_->items_worn())},
                                   {QStringLiteral("dragging"), dragging()},
                                   {QStringLiteral("scroll"), page_scroll_},
                                   {QStringLiteral("active"), window()->isActive()}};
            file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
    }
    const QString shots = test_env::text("TORVANE_TEST_VIEWER_SHOTS");
    // `updatePolish` logs "frame" after storing the new picture, so `shown_` is the frame that
    // `frames_drawn` counts.
    if (!shots.isEmpty() && shown_ && std::string_view(kind) == "frame") {
        // Borrows the picture's bytes without holding it, which is enough as the image ends with
        // this block.
        QImage image(shown_->bgra.data(), static_cast<int>(shown_->width), static_cast<int>(shown_->height),
                     static_cast<qsizetype>(shown_->width) * 4, QImage::Format_ARGB32_Premultiplied);
        image.save(shots + QStringLiteral("/frame-%1.png").arg(frames_drawn()));
    }
}
// "60,out.json" times 60 frames into out.json; text without a comma arms nothing.
void ViewerItem::arm_frame_timing(QQuickWindow* shown) {
    const QString wanted = test_env::text("TORVANE_TEST_VIEWER_FRAMES");
    const auto comma = wanted.indexOf(QLatin1Char(','));
    if (!shown || comma < 0) return;
    timing_empty_ = test_env::text("TORVANE_TEST_VIEWER_EMPTY") == QLatin1String("1");
    struct Timing {
        int wanted = 0, frames = 0;
        double total_ms = 0;
        QString file;
    };
    // Shared with the connected lambda, which keeps the counts alive after this function returns.
    auto timing = std::make_shared<Timing>(Timing{wanted.left(comma).toInt(), 0, 0, wanted.mid(comma + 1)});
    // A direct connection takes the time at the swap itself, on the render thread if there is one,
    // instead of when the window's thread gets to it. That is why the polish stamp is atomic.
    connect(shown, &QQuickWindow::frameSwapped, this, [this, timing] {
        // Taking the stamp leaves -1, so a swap with no polish of this item before it is not
        // counted and no polish counts twice.
        const qint64 polished = polish_started_ns_.exchange(-1);
        if (polished < 0 || timing->frames >= timing->wanted) return;
        timing->total_ms += static_cast<double>(started_.nsecsElapsed() - polished) / 1e6; 
        if (++timing->frames < timing->wanted) return;
        QFile out(timing->file);
        if (out.open(QIODevice::WriteOnly))
            out.write(QJsonDocument(QJsonObject{{QStringLiteral("frames"), timing->frames},
                                                {QStringLiteral("mean_ms"), timing->total_ms / timing->frames}})
                          .toJson());
        QCoreApplication::quit();
    }, Qt::DirectConnection);
    // Starts the peer's cycle, which its timer then keeps going.
    if (timing_empty_) schedule_draw();
}
#else
// Without the test hooks the calls stay in place and do nothing, and `timing_empty_` stays false.
void ViewerItem::load_test_outfit() {}
void ViewerItem::log_event(const char*) {}
void ViewerItem::arm_frame_timing(QQuickWindow*) {}
#endif

// Must run before QML that uses the type is loaded.
void register_viewer_type() { qmlRegisterType<ViewerItem>("Torvane.Window", 1, 0, "CosmeticsViewer"); }

}  // namespace window
