/*
 * Paints the glass behind the tabs: frame::tab_glass works out the shape from the item's bounds
 * and the recorded tab size, and paint() covers it with either a flat colour or glass images cut
 * to it. New cells, a new tab size and a new item size all go through reshape(), which updates the
 * shape's name and asks for a repaint. paint() works the shape out again in scene coordinates,
 * because the glass depends on the item's place in the window, and then shifts the results back to
 * the item's own pixels.
 */
#include "window/home/tab_glass_item.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>
#include <optional>

#include "frame/recorders.hpp"
#include "glass/glass.hpp"
#include "window/shared/glass_item.hpp"

namespace window {
namespace {

// A rectangle with its own radius at each corner (top-left, top-right,
// bottom-right, bottom-left), each no larger than half the shorter side.
QPainterPath corner_path(const QRectF& r, const frame::CornerRadii& radii) {
    // In a 100 by 30 rectangle the limit is 15, so a radius of 20 is drawn as 15 and two corners
    // on one side cannot overlap.
    const qreal limit = std::min(r.width(), r.height()) / 2;
    auto at = [&](std::size_t i) { return std::clamp<qreal>(radii[i], 0, limit); };
    const qreal tl = at(0), tr = at(1), br = at(2), bl = at(3);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt counts arc angles counter-clockwise from three o'clock, so a sweep of -90 carries the
    // outline on clockwise, here from the top (90) to the right side (0). With radius 0 the two
    // lines meet in a square corner.
    if (tr > 0) path.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0) path.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

// Red is in bits 16 to 23, green in 8 to 15, blue in the lowest 8, and higher bits are ignored:
// 0x336699 gives 51, 102, 153.
QColor opaque(colour::Colour rgb) {
    return QColor(static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff));
}

}  // namespace

TabGlassItem::TabGlassItem(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
}

void TabGlassItem::set_cells(qt_kit::RecorderCells* cells) {
    if (cells == cells_) return;
    // The old cells' signal is let go first, or a change there would still reshape this item. On
    // the first call the connection is empty and this does nothing.
    QObject::disconnect(recorded_);
    cells_ = cells;
    // The recorder writes before the scene synchronises, so this frame's paint
    // already takes the new shape.
    if (cells_) recorded_ = connect(cells_, &qt_kit::RecorderCells::tabSizeChanged, this, [this] { reshape(); });
    emit cells_changed();
    reshape();
}

void TabGlassItem::geometryChange(const QRectF& now, const QRectF& before) {
    ShownPaintedItem::geometryChange(now, before);
    if (now.size() != before.size()) reshape();
}

void TabGlassItem::reshape() {
    // The QPointer turns null when the cells object is destroyed; the shape is then worked out
    // without a tab size.
    const std::optional<frame::Size> tabs = cells_ ? *cells_->tab_size() : std::nullopt;
    const frame::Bounds own{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    const QString shape = frame::tab_glass(own, tabs).concave_corner ? QStringLiteral("folder") : QStringLiteral("surface");
    // The signal goes out only for a new name, but the repaint is asked for either way, as the
    // size can change within one shape.
    if (shape != shape_) {
        shape_ = shape;
        emit shape_changed();
    }
    update();
}

void TabGlassItem::paint(QPainter* painter) {
    if (!window() || width() <= 0 || height() <= 0) return;
    const QRectF scene = mapRectToScene(QRectF(0, 0, width(), height()));
    const frame::Bounds b{static_cast<float>(scene.x()), static_cast<float>(scene.y()),
                          static_cast<float>(scene.width()), static_cast<float>(scene.height())};
    const std::optional<frame::Size> tabs = cells_ ? *cells_->tab_size() : std::nullopt;
    const frame::TabGlass glass = frame::tab_glass(b, tabs);

    auto& state = glass::glass_state();
    // Scene px to this item's px.
    auto local = [&](const frame::Bounds& r) { return QRectF(r.x - scene.x(), r.y - scene.y(), r.width, r.height); };
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (const frame::GlassSurface& surface : glass.surfaces) {
        const QPainterPath clip = corner_path(local(surface.bounds), surface.radii);
        // With a performance fill the surface is one flat colour and no glass image is asked for.
        if (const auto fill = state.performance_fill(0)) {
            painter->fillPath(clip, opaque(fill->rgb));
            continue;
        }
        const auto& r = surface.bounds;
        const auto paint = state.paint_glass({r.x, r.y, r.width, r.height}, glass::Layer::Regular, surface.radii,
                                             static_cast<float>(window()->width()),
                                             static_cast<float>(window()->height()));
        // A surface that gets no glass stays unpainted, and the loop goes on to the next.
        if (!paint) continue;
        painter->save();
        painter->setClipPath(clip);
        // The image brings its own target rectangle, so it is drawn there and the clip gives it
        // the rounded outline.
        const QRectF target(paint->target.x - scene.x(), paint->target.y - scene.y(), paint->target.width,
                            paint->target.height);
        painter->drawImage(target, glass_texture(*paint->image));
        painter->restore();
    }
    if (!glass.concave_corner) return;

    // The square right of the tab, glass but for the circle about its top-right
    // corner: the tab's side runs into the body's top edge with a concave curve.
    const frame::Bounds& c = *glass.concave_corner;
    const QRectF square = local(c);
    if (const auto fill = state.performance_fill(0)) {
        QPainterPath cut;
        cut.addRect(square);
        QPainterPath circle;
        // The radius is the square's width, so the circle runs from the top-left corner to the
        // bottom-right one, and what is left to fill is the piece at the bottom left.
        circle.addEllipse(QPointF(square.right(), square.top()), c.width, c.width);
        painter->fillPath(cut.subtracted(circle), opaque(fill->rgb));
        return;
    }
    glass::ShapeRequest request;
    request.bounds = {c.x, c.y, c.width, c.height};
    request.kind = glass::Layer::Regular;
    request.scale = static_cast<float>(window()->effectiveDevicePixelRatio());
    request.corners = glass::TopRight;
    request.corner_radius = frame::TAB_GLASS_CORNER;
    const auto image = state.shape_image(request);
    // The two margins take 2 cells, so an image of 2 would divide by zero below and a smaller one
    // would give a negative cell size.
    if (!image || image->width < 3 || image->height < 3) return;
    // The image carries one cell of margin on each side of the square.
    const qreal cell_w = square.width() / (image->width - 2), cell_h = square.height() / (image->height - 2);
    painter->save();
    // For a 12 px square and an image 26 cells wide a cell is 0.5 px: the image is drawn 13 px
    // wide, starting half a pixel outside, and this clip hides the margin.
    painter->setClipRect(square);
    painter->drawImage(square.adjusted(-cell_w, -cell_h, cell_w, cell_h), glass_texture(*image));
    painter->restore();
}

}  // namespace window
