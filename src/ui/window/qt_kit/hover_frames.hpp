// The kit's hover layers as each frame reads them: hover reports go to the
// hover tracker, and once a frame (after the window's animations advance) the
// layers' bindings re-read the tracker's fades through `frame`. Frames are asked
// for while a fade moves, and one more after, so a layer ends at its rest.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariantMap>
#include <vector>

#include "launcher_view/shared/animations.hpp"
#include "launcher_view/shared/hover.hpp"

namespace qt_kit {

class HoverFrames : public QObject {
    Q_OBJECT
    Q_PROPERTY(int frame READ frame NOTIFY frameChanged)

public:
    HoverFrames(launcher_view::HoverTracker& tracker, launcher_view::Clock clock, QObject* parent = nullptr);

    int frame() const { return frame_; }
    // A hover listener's report: the layers read it at once, and the
    // application's windows draw frames while a fade moves.
    Q_INVOKABLE void record(const QString& key, bool hovered);
    // What `layer` ({colour, radius, plateDepth}) of the element `key` shows
    // now: {colour, opacity}. A box layer fades its colour's alpha, a plate
    // layer its opacity.
    Q_INVOKABLE QVariantMap layer(const QString& key, const QVariantMap& layer);
    // One frame's step (windows call it after animating; tests directly).
    void step();
    // Whether the last step asked for another frame.
    bool wants_frame() const { return moving_; }

signals:
    void frameChanged();

private:
    void hook_windows();
    // The layers read the tracker once more; frames follow while a fade moves.
    void advance();

    launcher_view::HoverTracker& tracker_;
    launcher_view::AnimationStore store_;
    std::vector<QPointer<QQuickWindow>> windows_;
    int frame_ = 0;
    bool moving_ = false;
};

}  // namespace qt_kit
