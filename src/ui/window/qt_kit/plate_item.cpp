/*
 * Paints a plate from the item's properties. The colours become optional values through hsla_of,
 * plate::glass_plate builds the rectangles from them, and frame::edge_rect_quads places those in
 * the item's bounds as quads to fill. A property change leads to a repaint through the changed
 * signal.
 */
#include "qt_kit/plate_item.hpp"

#include <QPainter>

#include "frame/frame.hpp"
#include "plate/plate.hpp"
#include "qt_colour.hpp"

namespace qt_kit {
namespace {

std::optional<colour::Hsla> hsla_of(const QColor& c) {
    if (c.alpha() == 0) return std::nullopt;
    float h = 0, s = 0, l = 0, a = 0;
    c.getHslF(&h, &s, &l, &a);
    // Qt reports a hue of -1 for colours without one, such as greys, so it becomes 0.
    return colour::Hsla{h < 0 ? 0 : h, s, l, a};
}

}  // namespace

PlateItem::PlateItem(QQuickItem* parent) : PictureItem(parent) {
    connect(this, &PlateItem::changed, this, [this] { update(); });
}

void PlateItem::paint(QPainter* painter) {
    std::optional<plate::PlateEdge> edge;
    if (auto c = hsla_of(edge_)) edge = plate::PlateEdge{*c, static_cast<float>(edge_width_)};
    // A negative depth would wrap to a huge number in the unsigned cast, so -1 becomes 0.
    const plate::Plate p = plate::glass_plate(static_cast<float>(step_), static_cast<std::uint32_t>(std::max(0, depth_)),
                                              hsla_of(fill_), edge);
    const frame::Bounds b{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    for (const frame::Quad& q : frame::edge_rect_quads(b, p.rects)) {
        if (q.width <= 0 || q.height <= 0) continue;
        painter->fillRect(QRectF(q.x, q.y, q.width, q.height), qt_colour(q.colour));
    }
}

}  // namespace qt_kit
