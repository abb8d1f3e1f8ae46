// The thin scroll bar beside a Flickable: paints the track and thumb, and moves
// the Flickable on a press beside the thumb or a drag of it.
#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>

#include "scrollbar/scrollbar.hpp"

namespace qt_kit {

// QML sets `target` and reads the thumb's place back through three properties. None of them is
// stored, so QML learns of a new place only when geometryChanged is emitted.
class ScrollBarItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* target READ target WRITE set_target NOTIFY targetChanged)
    Q_PROPERTY(QColor trackColor MEMBER track_ NOTIFY coloursChanged)
    Q_PROPERTY(QColor thumbColor MEMBER thumb_ NOTIFY coloursChanged)
    Q_PROPERTY(bool thumbShown READ thumb_shown NOTIFY geometryChanged)
    Q_PROPERTY(qreal thumbTop READ thumb_top NOTIFY geometryChanged)
    Q_PROPERTY(qreal thumbLength READ thumb_length NOTIFY geometryChanged)

public:
    explicit ScrollBarItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QQuickItem* target() const { return target_; }
    void set_target(QQuickItem* target);
    bool thumb_shown() const { return geometry().visible; }
    qreal thumb_top() const { return geometry().thumb_top; }
    qreal thumb_length() const { return geometry().thumb_len; }

signals:
    void targetChanged();
    void coloursChanged();
    void geometryChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Worked out anew at each call, and the one source for all three thumb getters, so they agree
    // while nothing moves between the reads.
    scrollbar::ThumbGeometry geometry() const;
    void scroll_to(float offset);

    // Not owned: the QPointer turns null once the Flickable is destroyed, so test it before use.
    QPointer<QQuickItem> target_;
    QColor track_ = Qt::transparent;
    QColor thumb_ = Qt::gray;
    // The cell exists from the start and holds no value; copies of the pointer share it.
    scrollbar::Grab grab_ = std::make_shared<std::optional<float>>();
};

}  // namespace qt_kit
