#include "window/shop/shop_pictures_item.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGTextureMaterial>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "window/start/renderer_choice.hpp"
#include "window/wardrobe/viewer_item.hpp"
#include "window/test_hooks/test_env.hpp"

#if defined(TORVANE_TEST_HOOKS)
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#endif

namespace window {

#if defined(TORVANE_TEST_HOOKS)
namespace {

// Benchmark builds: TORVANE_TEST_SHOP_THUMBNAILS=N,FILE times the Shop from
// the first thumbnail a tile asks for to the swap of the frame in which the
// N-th tile shows its picture, writes {"thumbnails": N, "ms": ...} to FILE
// and quits. "late" counts the pictures that missed the first frame synced
// after their answer came back, "most_frames_late" the most frames one missed.
struct ThumbnailTiming {
    int wanted = 0;
    QString file;
    int shown = 0;
    int late = 0, most_late = 0;
    bool started = false;
    std::chrono::steady_clock::time_point began;
    std::atomic<bool> all_shown{false}, synced{false}, written{false};
    std::atomic<int> syncs{0};
};

ThumbnailTiming* thumbnail_timing(QQuickWindow* window) {
    static ThumbnailTiming* timing = [window]() -> ThumbnailTiming* {
        const QString asked = test_env::text("TORVANE_TEST_SHOP_THUMBNAILS");
        const auto comma = asked.indexOf(QLatin1Char(','));
        if (comma <= 0 || !window) return nullptr;
        auto* made = new ThumbnailTiming;
        made->wanted = asked.left(comma).toInt();
        made->file = asked.mid(comma + 1);
        // On the render thread while the GUI thread waits: the frame synced
        // after the last picture was handed over is the one that shows it.
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [made] {
                ++made->syncs;
                if (made->all_shown) made->synced = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [made, window] {
                if (!made->synced || made->written.exchange(true)) return;
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - made->began).count();
                QFile out(made->file);
                if (out.open(QIODevice::WriteOnly))
                    out.write(QStringLiteral("{\"thumbnails\": %1, \"ms\": %2, \"late\": %3, \"most_frames_late\": %4}\n")
                                  .arg(made->wanted)
                                  .arg(ms)
                                  .arg(made->late)
                                  .arg(made->most_late)
                                  .toUtf8());
                QTimer::singleShot(0, window, [] { QGuiApplication::quit(); });
            },
            Qt::DirectConnection);
        return made;
    }();
    return timing;
}

}  // namespace
#endif

namespace {

// A rectangle's outline with the chosen corners cut round, clockwise from the
// top left, each round corner in `steps` straight pieces: convex.
std::vector<QPointF> rounded_outline(const QRectF& box, qreal radius, int corners) {
    constexpr int steps = 8;
    const qreal r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    // Corners clockwise from the top left: their middle and the angle they start at.
    struct Corner {
        int bit;
        QPointF at, inward;
        qreal from;
    };
    const Corner order[] = {{ShopThumbnailItem::TopLeft, box.topLeft(), {1, 1}, std::numbers::pi},
                            {ShopThumbnailItem::TopRight, box.topRight(), {-1, 1}, 1.5 * std::numbers::pi},
                            {ShopThumbnailItem::BottomRight, box.bottomRight(), {-1, -1}, 0},
                            {ShopThumbnailItem::BottomLeft, box.bottomLeft(), {1, -1}, 0.5 * std::numbers::pi}};
    std::vector<QPointF> outline;
    for (const auto& c : order) {
        if (!(corners & c.bit) || r <= 0) {
            outline.push_back(c.at);
            continue;
        }
        const QPointF middle = c.at + QPointF(c.inward.x() * r, c.inward.y() * r);
        for (int i = 0; i <= steps; ++i) {
            const qreal a = c.from + (std::numbers::pi / 2) * i / steps;
            outline.push_back(middle + QPointF(r * std::cos(a), r * std::sin(a)));
        }
    }
    return outline;
}

// The picture's rounded outline as triangles fanned from its middle.
class RoundedPictureNode : public QSGGeometryNode {
public:
    RoundedPictureNode() : geometry_(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0) {
        geometry_.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&geometry_);
        setMaterial(&material_);
    }
    // `seen` is the part of the picture with any ink, in its pixels.
    void set_texture(std::unique_ptr<QSGTexture> texture, const QRect& seen) {
        texture_ = std::move(texture);
        seen_ = seen;
        texture_->setFiltering(QSGTexture::Nearest);
        material_.setTexture(texture_.get());
        material_.setFiltering(QSGTexture::Nearest);
        markDirty(DirtyMaterial);
    }
    bool has_texture() const { return texture_ != nullptr; }
    // `box` is the picture's, drawn at the top left of `within`, the item's
    // own box, which it never leaves.
    void set_shape(const QRectF& box, const QRectF& within, qreal radius, int corners) {
        std::vector<QPointF> outline = rounded_outline(box, radius, corners);
        // Only the inked part is drawn: the clear rest blends to nothing, yet
        // every pixel sent costs its fill each frame.
        const QSizeF size = texture_ ? QSizeF(texture_->textureSize()) : box.size();
        const QRectF seen(box.x() + seen_.x() * box.width() / size.width(),
                          box.y() + seen_.y() * box.height() / size.height(),
                          seen_.width() * box.width() / size.width(), seen_.height() * box.height() / size.height());
        outline = clipped(outline, seen.intersected(within));
        const std::size_t triangles = outline.size() < 3 ? 0 : outline.size() - 2;
        geometry_.allocate(static_cast<int>(triangles * 3));
        auto* v = geometry_.vertexDataAsTexturedPoint2D();
        const QRectF sub = texture_ ? texture_->normalizedTextureSubRect() : QRectF(0, 0, 1, 1);
        const auto put = [&](QPointF p) {
            const qreal u = (p.x() - box.x()) / box.width(), w = (p.y() - box.y()) / box.height();
            (v++)->set(static_cast<float>(p.x()), static_cast<float>(p.y()),
                       static_cast<float>(sub.x() + u * sub.width()), static_cast<float>(sub.y() + w * sub.height()));
        };
        // The outline stays convex once cut, so it fans from its first corner.
        for (std::size_t i = 1; i <= triangles; ++i) {
            put(outline[0]);
            put(outline[i]);
            put(outline[i + 1]);
        }
        markDirty(DirtyGeometry);
    }

private:
    // A convex outline cut to a rectangle, one side at a time.
    static std::vector<QPointF> clipped(std::vector<QPointF> outline, const QRectF& to) {
        const auto cut = [&outline](auto inside, auto meet) {
            std::vector<QPointF> kept;
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
                if (inside(a)) kept.push_back(a);
                if (inside(a) != inside(b)) kept.push_back(meet(a, b));
            }
            outline = std::move(kept);
        };
        const auto at_x = [](qreal x) {
            return [x](QPointF a, QPointF b) {
                return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
            };
        };
        const auto at_y = [](qreal y) {
            return [y](QPointF a, QPointF b) {
                return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
            };
        };
        cut([&](QPointF p) { return p.x() >= to.left(); }, at_x(to.left()));
        cut([&](QPointF p) { return p.x() <= to.right(); }, at_x(to.right()));
        cut([&](QPointF p) { return p.y() >= to.top(); }, at_y(to.top()));
        cut([&](QPointF p) { return p.y() <= to.bottom(); }, at_y(to.bottom()));
        return outline;
    }

    QRect seen_;
    QSGGeometry geometry_;
    QSGTextureMaterial material_;
    std::unique_ptr<QSGTexture> texture_;
};

// The smallest rectangle holding every pixel that is not fully clear.
QRect inked_part(const art::RenderImage& picture) {
    const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = picture.bgra.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    return right < 0 ? QRect() : QRect(left, top, right - left + 1, bottom - top + 1);
}

// The same picture for the software renderer, which draws no geometry of
// ours: a copy cleared outside the rounded outline, shown cut to the item's box.
class MaskedPictureNode : public QSGNode {
public:
    explicit MaskedPictureNode(QQuickWindow& shown) : image_(shown.createImageNode()) {
        image_->setOwnsTexture(true);
        image_->setFiltering(QSGTexture::Nearest);
        appendChildNode(image_);
    }
    bool has_picture() const { return picture_ != nullptr; }
    void set_picture(wardrobe_page::Picture picture) {
        picture_ = std::move(picture);
        shape_.reset();
    }
    // As the fan's shape: `box` is the picture's, `within` the item's box.
    void set_shape(QQuickWindow& shown, const QRectF& box, const QRectF& within, qreal radius, int corners) {
        const Shape shape{box, within, radius, corners};
        if (shape_ == shape) return;
        shape_ = shape;
        QImage masked = shared_image(picture_).copy();
        const qreal sx = masked.width() / box.width(), sy = masked.height() / box.height();
        QPolygonF outline;
        for (const QPointF& p : rounded_outline(box, radius, corners))
            outline << QPointF((p.x() - box.x()) * sx, (p.y() - box.y()) * sy);
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(QRectF(masked.rect()));
        outside.addPolygon(outline);
        QPainter painter(&masked);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(outside, Qt::black);
        painter.end();
        image_->setTexture(shown.createTextureFromImage(masked));
        const QRectF seen = box.intersected(within);
        image_->setRect(seen);
        image_->setSourceRect(
            QRectF((seen.x() - box.x()) * sx, (seen.y() - box.y()) * sy, seen.width() * sx, seen.height() * sy));
    }

private:
    struct Shape {
        QRectF box, within;
        qreal radius;
        int corners;
        bool operator==(const Shape&) const = default;
    };
    QSGImageNode* image_;
    wardrobe_page::Picture picture_;
    std::optional<Shape> shape_;
};

}  // namespace

void ShopThumbnailItem::set_radius(qreal radius) {
    radius_ = radius;
    update();
}

void ShopThumbnailItem::set_corners(int corners) {
    corners_ = corners;
    update();
}

QSGNode* ShopThumbnailItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (!shown_ || shown_->width == 0 || !window()) {
        delete old;
        return nullptr;
    }
    // One picture pixel to one device pixel, as every cosmetics picture.
    const float s = scale();
    const QRectF box(0, 0, shown_->width / s, shown_->height / s);
    if (software_renderer(*window())) {
        auto* masked = static_cast<MaskedPictureNode*>(old);
        if (!masked) masked = new MaskedPictureNode(*window());
        if (std::exchange(new_picture_, false) || !masked->has_picture()) masked->set_picture(shown_);
        masked->set_shape(*window(), box, boundingRect(), radius_, corners_);
        return masked;
    }
    auto* node = static_cast<RoundedPictureNode*>(old);
    if (!node) node = new RoundedPictureNode;
    if (new_picture_ || !node->has_texture()) {
        node->set_texture(std::unique_ptr<QSGTexture>(window()->createTextureFromImage(shared_image(shown_))),
                          inked_part(*shown_));
        new_picture_ = false;
    }
    node->set_shape(box, boundingRect(), radius_, corners_);
    return node;
}

void ShopThumbnailItem::set_view(QObject* view) {
    disconnect(pictures_);
    view_ = qobject_cast<ShopView*>(view);
    if (view_) pictures_ = connect(view_, &ShopView::pictures_changed, this, [this] { polish(); });
    polish();
}

void ShopThumbnailItem::set_offer(const QString& offer) {
    offer_ = offer;
    polish();
}

void ShopThumbnailItem::geometryChange(const QRectF& now_box, const QRectF& before) {
    QQuickItem::geometryChange(now_box, before);
    if (now_box.size() != before.size()) polish();
}

void ShopThumbnailItem::host_changed() {
    disconnect(answered_);
    // Every answer reaches every tile: only the one still waiting for its own asks again,
    // so 200 answers cost 200 requests, not 200 for each.
    answered_ = connect(host_, &PictureHost::answered, this, [this] {
        if (!host_ || waiting_.empty() || host_->thumbnail_pending(waiting_)) return;
#if defined(TORVANE_TEST_HOOKS)
        if (auto* timing = thumbnail_timing(window()); timing && answered_at_ < 0) answered_at_ = timing->syncs;
#endif
        polish();
    });
    polish();
}

void ShopThumbnailItem::updatePolish() {
    if (!host_ || !view_ || width() <= 0 || height() <= 0) return;
    const auto request =
        view_->thumbnail(offer_.toStdString(), static_cast<float>(width()), static_cast<float>(height()));
    if (request.has_value() != asks_) {
        asks_ = request.has_value();
        emit asks_changed();
    }
    if (!request) {
        waiting_.clear();
        show(nullptr);
        return;
    }
    auto [skin, model] = view_->thumbnail_skin();
#if defined(TORVANE_TEST_HOOKS)
    auto* timing = thumbnail_timing(window());
    if (timing && !timing->started) {
        timing->started = true;
        timing->began = std::chrono::steady_clock::now();
    }
#endif
    const auto picture = host_->request_thumbnail(*request, scale(), std::move(skin), model);
    show(picture);
    waiting_ = host_->thumbnail_pending(request->key) ? request->key : std::string();
#if defined(TORVANE_TEST_HOOKS)
    if (timing && picture && !timed_) {
        timed_ = true;
        // Polished before the next sync: 0 frames missed when none synced since the answer.
        if (answered_at_ >= 0) {
            const int missed = timing->syncs - answered_at_;
            if (missed > 0) ++timing->late;
            timing->most_late = std::max(timing->most_late, missed);
        }
        if (++timing->shown == timing->wanted) {
            timing->all_shown = true;
            update();
        }
    }
    answered_at_ = -1;
#endif
}

void ShopMarkItem::set_view(QObject* view) {
    disconnect(pictures_);
    view_ = qobject_cast<ShopView*>(view);
    if (view_) pictures_ = connect(view_, &ShopView::pictures_changed, this, [this] { polish(); });
    polish();
}

void ShopMarkItem::set_tag(const QString& tag) {
    tag_ = tag;
    polish();
}

void ShopMarkItem::set_plate_scale(qreal scale) {
    plate_scale_ = scale;
    polish();
}

void ShopMarkItem::updatePolish() {
    if (!host_ || !view_) return;
    const auto [model, hash] = view_->name_tag(tag_.toStdString());
    if (!model) {
        show(nullptr);
        return;
    }
    char factor[32];
    std::snprintf(factor, sizeof factor, "%g", plate_scale_);
    const auto& mark = model->texture;
    show(host_->marks.shop_mark(tag_.toStdString() + "@shop" + factor, hash, scale(), mark.pixels, mark.width,
                                mark.height, static_cast<float>(plate_scale_)));
}

void register_shop_picture_types() {
    qmlRegisterType<ShopThumbnailItem>("Torvane.Window", 1, 0, "ShopThumbnail");
    qmlRegisterType<ShopMarkItem>("Torvane.Window", 1, 0, "ShopMark");
}

}  // namespace window
