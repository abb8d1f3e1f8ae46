// Another item's picture inside rounded corners. Qt Quick's own clipping keeps
// square corners, the software renderer runs no shaders and this build has no
// shader tools for a mask: the source is grabbed into a picture (again when its
// size or the window's scale changes, or on `refresh()`) and painted through a
// rounded path. The caller keeps the source itself out of sight (opacity 0 on
// a parent): it still takes the pointer and keeps its place.
#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickPaintedItem>
#include <QSharedPointer>

namespace window {

class RoundedClipItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* source READ source WRITE set_source NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY changed)
    // The source's picture is shown (false until its first grab has come back).
    Q_PROPERTY(bool ready READ ready NOTIFY changed)

public:
    explicit RoundedClipItem(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return source_; }
    void set_source(QQuickItem* source);
    qreal radius() const { return radius_; }
    void set_radius(qreal radius);
    bool ready() const { return !picture_.isNull(); }

    // Grab the source again (its look changed).
    Q_INVOKABLE void refresh();

    void paint(QPainter* painter) override;

signals:
    void changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void updatePolish() override;

private:
    void grab();

    QPointer<QQuickItem> source_;
    qreal radius_ = 0;
    QImage picture_;
    QSharedPointer<QQuickItemGrabResult> pending_;
    bool again_ = false;  // a refresh came while a grab was out
    QMetaObject::Connection shown_;
};

void register_rounded_clip_type();

}  // namespace window
