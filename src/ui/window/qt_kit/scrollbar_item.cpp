/*
 * Draws a scroll bar for a target item and turns left-button presses and drags into changes of its
 * contentY. The geometry is read afresh from the target for each paint, press and move, so no
 * scroll position is stored here; only grab_ lasts between events. Writing contentY makes the
 * target's change signal come back as geometryChanged, which schedules the repaint.
 */
#include "qt_kit/scrollbar_item.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "frame/frame.hpp"
#include "qt_colour.hpp"

namespace qt_kit {

ScrollBarItem::ScrollBarItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    connect(this, &ScrollBarItem::coloursChanged, this, [this] { update(); });
    // The bar's own height shapes the thumb as well, so a resize takes the same route as a change
    // in the target.
    connect(this, &QQuickItem::heightChanged, this, [this] { emit geometryChanged(); });
    connect(this, &ScrollBarItem::geometryChanged, this, [this] { update(); });
}

void ScrollBarItem::set_target(QQuickItem* target) {
    if (target_ == target) return;
    // Cuts every connection from the old target to this item; otherwise its scrolling would go on
    // emitting geometryChanged here.
    if (target_) disconnect(target_, nullptr, this, nullptr);
    target_ = target;
    if (target_) {
        // Signals are connected by name because QQuickItem itself declares no contentY or
        // contentHeight; the target's real type supplies them.
        for (const char* signal : {SIGNAL(contentYChanged()), SIGNAL(contentHeightChanged()), SIGNAL(heightChanged())})
            connect(target_, signal, this, SIGNAL(geometryChanged()));
    }
    emit targetChanged();
    emit geometryChanged();
}

scrollbar::ThumbGeometry ScrollBarItem::geometry() const {
    if (!target_) return {};
    const float viewport = static_cast<float>(target_->height());
    const float content = target_->property("contentHeight").toFloat();
    // Content shorter than the viewport gives 0, not a negative range.
    const float max_offset = std::max(0.0F, content - viewport);
    // Offsets have the opposite sign to contentY: with content 1000 and viewport 400, a contentY
    // of 150 gives offset -150 with a max_offset of 600.
    const float offset = -target_->property("contentY").toFloat();
    return scrollbar::thumb_geometry({0, 0, static_cast<float>(width()), static_cast<float>(height())}, viewport,
                                     max_offset, offset);
}

void ScrollBarItem::paint(QPainter* painter) {
    const scrollbar::ThumbGeometry g = geometry();
    if (!g.visible) {
        scrollbar::hidden(grab_);
        return;
    }
    const auto colour = [](const QColor& c) {
        // Qt gives hue -1 for greys, which is replaced by 0 below.
        float h = 0, s = 0, l = 0, a = 0;
        c.getHslF(&h, &s, &l, &a);
        return colour::Hsla{h < 0 ? 0 : h, s, l, a};
    };
    for (const frame::Quad& q : frame::scrollbar_quads(g, {colour(track_), colour(thumb_)})) {
        painter->fillRect(QRectF(q.x, q.y, q.width, q.height), qt_colour(q.colour));
    }
}

void ScrollBarItem::scroll_to(float offset) {
    // Undoes the sign change made in geometry(): offset -150 sets contentY to 150.
    if (target_) target_->setProperty("contentY", -offset);
}

void ScrollBarItem::mousePressEvent(QMouseEvent* event) {
    const scrollbar::ThumbGeometry g = geometry();
    if (!g.visible) {
        // An ignored press passes on to the items beneath, and this item doesn't become the
        // grabber for the moves that follow.
        event->ignore();
        return;
    }
    if (auto offset = scrollbar::press(g, grab_, static_cast<float>(event->position().y()))) scroll_to(*offset);
    event->accept();
}

void ScrollBarItem::mouseMoveEvent(QMouseEvent* event) {
    const bool held = event->buttons().testFlag(Qt::LeftButton);
    if (auto offset = scrollbar::move(geometry(), grab_, static_cast<float>(event->position().y()), held))
        scroll_to(*offset);
    event->accept();
}

void ScrollBarItem::mouseReleaseEvent(QMouseEvent* event) {
    (void)scrollbar::release(grab_);
    event->accept();
}

}  // namespace qt_kit
