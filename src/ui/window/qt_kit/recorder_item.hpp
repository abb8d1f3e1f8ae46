// Invisible items that record where the window laid them out, after each frame's
// polish: a side-list row's bounds by instance name, the home page's row of tabs'
// size. The cells they fill live in a `RecorderCells` the page owns.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>

#include "frame/recorders.hpp"

namespace qt_kit {

class RecorderCells : public QObject {
    Q_OBJECT

public:
    explicit RecorderCells(QObject* parent = nullptr);

    // An empty rect when the row was never painted.
    Q_INVOKABLE QRectF rowBounds(const QString& name) const;
    // An empty size when the row of tabs was never painted.
    Q_INVOKABLE QSizeF tabSize() const;

    const frame::RowBoundsMap& rows() const { return rows_; }
    const frame::TabSizeCell& tab_size() const { return tab_size_; }

signals:
    // The recorded size of the row of tabs differs from the last one; what is
    // shaped from it repaints in the same frame.
    void tabSizeChanged();

private:
    frame::RowBoundsMap rows_;
    frame::TabSizeCell tab_size_;
};

// Records its scene bounds once per frame while it is in a window.
class SceneRecorder : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(qt_kit::RecorderCells* cells MEMBER cells_ NOTIFY cellsChanged)

public:
    explicit SceneRecorder(QQuickItem* parent = nullptr);
    // What a frame's hook does; public so a test records without a render loop.
    void record_now();

signals:
    void cellsChanged();

protected:
    virtual void record(RecorderCells& cells, const frame::Bounds& b) = 0;

private:
    RecorderCells* cells_ = nullptr;
    QMetaObject::Connection frame_;
};

class RowBoundsRecorder : public SceneRecorder {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name_ NOTIFY nameChanged)

public:
    using SceneRecorder::SceneRecorder;

signals:
    void nameChanged();

protected:
    void record(RecorderCells& cells, const frame::Bounds& b) override;

private:
    QString name_;
};

class TabSizeRecorder : public SceneRecorder {
    Q_OBJECT

public:
    using SceneRecorder::SceneRecorder;

protected:
    void record(RecorderCells& cells, const frame::Bounds& b) override;
};

}  // namespace qt_kit
