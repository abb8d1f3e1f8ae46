#include "window/shared/glass_item.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace window {
namespace {

// The UI thread's store; painting runs there only (basic render loop).
std::unordered_map<std::uint64_t, QImage>& texture_store() {
    thread_local std::unordered_map<std::uint64_t, QImage> store;
    return store;
}

// Every glass item of the UI thread with where in the window it last
// painted, so a change of look, or a move, reaches the ones already painted.
std::unordered_map<QQuickPaintedItem*, QPointF>& live_glass_items() {
    thread_local std::unordered_map<QQuickPaintedItem*, QPointF> items;
    return items;
}

void note_painted(QQuickPaintedItem& item) { live_glass_items()[&item] = item.mapToScene(QPointF(0, 0)); }

QPainterPath rounded(const QRectF& box, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QColor opaque(colour::Colour rgb) {
    return QColor(static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff));
}

// A separable Gaussian over the alpha of a premultiplied single-colour image:
// the blur of a web page's shadow is twice its standard deviation.
void blur_alpha(std::vector<float>& alpha, int width, int height, qreal blur) {
    const double sigma = blur / 2;
    if (!(sigma > 0)) return;
    const int reach = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> weights(static_cast<std::size_t>(2 * reach + 1));
    float total = 0;
    for (int k = -reach; k <= reach; ++k) total += weights[static_cast<std::size_t>(k + reach)] =
                                                  static_cast<float>(std::exp(-(k * k) / (2 * sigma * sigma)));
    for (auto& w : weights) w /= total;
    // Whole rows at a time, so the inner loops run over contiguous values; each
    // pixel still adds its taps in kernel order, and a tap outside the image
    // adds nothing, as a zero beyond the edge does.
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    const auto r = static_cast<std::size_t>(reach);
    std::vector<float> padded(w + 2 * r), pass(alpha.size()), acc(w);
    for (std::size_t y = 0; y < h; ++y) {
        std::copy_n(alpha.begin() + static_cast<std::ptrdiff_t>(y * w), w, padded.begin() + static_cast<std::ptrdiff_t>(r));
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (std::size_t k = 0; k < weights.size(); ++k) {
            const float weight = weights[k];
            const float* in = padded.data() + k;
            for (std::size_t x = 0; x < w; ++x) acc[x] += weight * in[x];
        }
        std::copy(acc.begin(), acc.end(), pass.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
    for (std::size_t y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (std::size_t k = 0; k < weights.size(); ++k) {
            if (y + k < r || y + k - r >= h) continue;
            const float weight = weights[k];
            const float* in = pass.data() + (y + k - r) * w;
            for (std::size_t x = 0; x < w; ++x) acc[x] += weight * in[x];
        }
        std::copy(acc.begin(), acc.end(), alpha.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
}

QImage shadow_image(QSize size, qreal margin, qreal radius, const QVariantList& shadows) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF box(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
    for (const QVariant& entry : shadows) {
        const QVariantList s = entry.toList();
        if (s.size() < 5) continue;
        const qreal dx = s[0].toReal(), dy = s[1].toReal(), blur = s[2].toReal(), spread = s[3].toReal();
        const QColor colour = s[4].value<QColor>();
        // The box's silhouette, moved and grown by the spread, as an alpha mask.
        QImage mask(size, QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF shape = box.translated(dx, dy).adjusted(-spread, -spread, spread, spread);
            p.fillPath(rounded(shape, std::max<qreal>(0, radius + spread)), Qt::white);
        }
        std::vector<float> alpha(static_cast<std::size_t>(size.width()) * size.height());
        for (int y = 0; y < size.height(); ++y) {
            const uchar* row = mask.constScanLine(y);
            for (int x = 0; x < size.width(); ++x) alpha[static_cast<std::size_t>(y) * size.width() + x] = row[x] / 255.0f;
        }
        blur_alpha(alpha, size.width(), size.height(), blur);
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const float a = alpha[static_cast<std::size_t>(y) * size.width() + x] * static_cast<float>(colour.alphaF());
                row[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), std::clamp(qRound(a * 255), 0, 255)));
            }
        }
        QPainter p(&image);
        p.drawImage(0, 0, layer);
    }
    // A shadow shows around its box, never through a translucent one.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.fillPath(rounded(box, radius), Qt::black);
    return image;
}

}  // namespace

const QImage& glass_texture(const glass::Image& image) {
    auto& store = texture_store();
    auto found = store.find(image.id);
    if (found == store.end()) {
        QImage made(image.rgba.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                    static_cast<qsizetype>(image.width) * 4, QImage::Format_RGBA8888);
        found = store.emplace(image.id, made.copy()).first;
    }
    return found->second;
}

void release_glass_texture(std::uint64_t id) {
    texture_store().erase(id);
}

void repaint_glass_on_change(const glass::GlassState& state) {
    // A painted item keeps its picture until told: the appearance, the look,
    // the performance switch and each new still of the backdrop change what
    // every panel shows; in the dark look a panel shows the part of the
    // still behind it, so one that moved (a scrolled section) paints again.
    thread_local std::uint32_t painted = 0;
    const bool all = state.generation() != painted;
    painted = state.generation();
    const bool moves_matter = !state.light() && !state.performance();
    if (!all && !moves_matter) return;
    for (auto& [item, at] : live_glass_items()) {
        if (!all && !(item->isVisible() && item->window())) continue;
        const QPointF now = item->mapToScene(QPointF(0, 0));
        if (!all && now == at) continue;
        // Noted now as well as at the paint: an item that is never painted
        // (no size, nothing in view) asks once per move, not at every frame.
        at = now;
        item->update();
    }
}

GlassLayerItem::GlassLayerItem(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    live_glass_items().emplace(this, QPointF());
}

GlassLayerItem::~GlassLayerItem() { live_glass_items().erase(this); }

void GlassLayerItem::set_kind(int kind) {
    if (kind == kind_) return;
    kind_ = kind;
    emit kind_changed();
    update();
}

void GlassLayerItem::set_radius(qreal radius) {
    if (radius == radius_) return;
    radius_ = radius;
    emit radius_changed();
    update();
}

void GlassLayerItem::itemChange(ItemChange change, const ItemChangeData& value) {
    // Hidden, it covers nothing; shown again, its next paint says anew.
    if (change == ItemVisibleHasChanged) {
        if (!value.boolValue) {
            painted_covers_ = false;
            if (std::exchange(covers_, false)) emit covers_changed();
        } else {
            update();
        }
    }
    ShownPaintedItem::itemChange(change, value);
}

// Told after the frame, never during the paint: what lies beneath may not
// change while the scene is being synchronised.
void GlassLayerItem::report_covers(bool covers) {
    // A hidden item may still be painted (its first frame): it covers nothing.
    covers = covers && isVisible();
    if (covers == painted_covers_) return;
    painted_covers_ = covers;
    QMetaObject::invokeMethod(
        this,
        [this, covers] {
            if (covers == covers_ || !isVisible()) return;
            covers_ = covers;
            emit covers_changed();
        },
        Qt::QueuedConnection);
}

bool GlassLayerItem::paints_opaque() const {
    return painted_opaque_ && isVisible() && painted_generation_ == glass::glass_state().generation();
}

GlassLayerItem::Frost GlassLayerItem::frost() {
    auto& state = glass::glass_state();
    Frost made;
    if ((made.fill = state.performance_fill(static_cast<float>(radius_)))) {
        made.covers = radius_ <= 0;
        return made;
    }
    if (!window()) return made;
    const QRectF own(0, 0, width(), height());
    const QRectF box = mapRectToScene(own);
    const auto r = static_cast<float>(radius_);
    made.glass = state.paint_glass({box.x(), box.y(), box.width(), box.height()},
                                   kind_ == 1 ? glass::Layer::Strong : glass::Layer::Regular, {r, r, r, r},
                                   static_cast<float>(window()->width()), static_cast<float>(window()->height()));
    if (!made.glass) return made;
    // The target is in window px; this item paints in its own.
    made.target = QRectF(made.glass->target.x - box.x(), made.glass->target.y - box.y(), made.glass->target.width,
                         made.glass->target.height);
    made.covers = made.glass->opaque && radius_ <= 0 && made.target.contains(own);
    return made;
}

void GlassLayerItem::paint_frost(QPainter* painter, const Frost& frost) {
    note_painted(*this);
    const QRectF own(0, 0, width(), height());
    painted_opaque_ = frost.fill || (frost.glass && frost.glass->opaque && frost.target.contains(own));
    painted_generation_ = glass::glass_state().generation();
    painter->setRenderHint(QPainter::Antialiasing);
    if (frost.fill) {
        painter->fillPath(rounded(own, radius_), opaque(frost.fill->rgb));
    } else if (frost.glass) {
        painter->setClipPath(rounded(own, radius_));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(frost.target, glass_texture(*frost.glass->image));
    }
    report_covers(frost.covers);
}

void GlassLayerItem::paint(QPainter* painter) {
    paint_frost(painter, frost());
}

ScrimLayerItem::ScrimLayerItem(QQuickItem* parent) : GlassLayerItem(parent) {}

void ScrimLayerItem::set_washes(const QVariantList& washes) {
    if (washes == washes_) return;
    washes_ = washes;
    emit washes_changed();
    update();
}

void ScrimLayerItem::paint(QPainter* painter) {
    paint_frost(painter, frost());
    // The washes show even before the frost has a still to show.
    painter->setClipping(false);
    const QPainterPath box = rounded(QRectF(0, 0, width(), height()), radius());
    for (const QVariant& wash : washes_) painter->fillPath(box, wash.value<QColor>());
}

QSGNode* ScrimLayerItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    if (!isVisible()) return old;
    // Decided before the paint it draws: an opaque node over a translucent
    // picture would show its see-through pixels dark for a frame.
    setOpaquePainting(frost().covers);
    return GlassLayerItem::updatePaintNode(old, data);
}

GlassShapeItem::GlassShapeItem(QQuickItem* parent) : ShownPaintedItem(parent) { live_glass_items().emplace(this, QPointF()); }

GlassShapeItem::~GlassShapeItem() { live_glass_items().erase(this); }

void GlassShapeItem::set_kind(int kind) {
    kind_ = kind;
    emit changed();
    update();
}

void GlassShapeItem::set_corners(int corners) {
    corners_ = corners;
    emit changed();
    update();
}

void GlassShapeItem::set_corner_radius(qreal radius) {
    corner_radius_ = radius;
    emit changed();
    update();
}

void GlassShapeItem::paint(QPainter* painter) {
    note_painted(*this);
    if (!window() || width() <= 0 || height() <= 0) return;
    auto& state = glass::glass_state();
    if (const auto fill = state.performance_fill(0)) {
        painter->fillRect(QRectF(0, 0, width(), height()), opaque(fill->rgb));
        return;
    }
    const QRectF box = mapRectToScene(QRectF(0, 0, width(), height()));
    glass::ShapeRequest request;
    request.bounds = {box.x(), box.y(), box.width(), box.height()};
    request.kind = kind_ == 1 ? glass::Layer::Strong : glass::Layer::Regular;
    request.scale = static_cast<float>(window()->effectiveDevicePixelRatio());
    request.corners = static_cast<std::uint8_t>(corners_ & 0xF);
    request.corner_radius = static_cast<float>(corner_radius_);
    const auto image = state.shape_image(request);
    if (!image || image->width < 3 || image->height < 3) return;
    // The image carries one cell of margin on each side of the box.
    const qreal cell_w = width() / (image->width - 2), cell_h = height() / (image->height - 2);
    painter->setClipRect(QRectF(0, 0, width(), height()));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(-cell_w, -cell_h, width() + 2 * cell_w, height() + 2 * cell_h), glass_texture(*image));
}

BoxShadowItem::BoxShadowItem(QQuickItem* parent) : ShownPaintedItem(parent) {}

void BoxShadowItem::set_radius(qreal radius) {
    radius_ = radius;
    emit changed();
    update();
}

void BoxShadowItem::set_margin(qreal margin) {
    margin_ = margin;
    emit changed();
    update();
}

void BoxShadowItem::set_shadows(const QVariantList& shadows) {
    shadows_ = shadows;
    emit changed();
    update();
}

void BoxShadowItem::paint(QPainter* painter) {
    const QSize size(qRound(width()), qRound(height()));
    if (size.isEmpty()) return;
    // Shadows only change with their inputs: one picture per distinct set.
    using Key = std::tuple<int, int, qreal, qreal, QString>;
    thread_local std::map<Key, QImage> cache;
    QString described;
    for (const auto& s : shadows_) {
        for (const auto& part : s.toList()) described += part.toString() + QLatin1Char(',');
        described += QLatin1Char(';');
    }
    const Key key{size.width(), size.height(), radius_, margin_, described};
    auto found = cache.find(key);
    if (found == cache.end()) {
        // Resizes make new sizes; a small bound keeps old ones from piling up.
        if (cache.size() >= 64) cache.clear();
        found = cache.emplace(key, shadow_image(size, margin_, radius_, shadows_)).first;
    }
    painter->drawImage(0, 0, found->second);
}

}  // namespace window
