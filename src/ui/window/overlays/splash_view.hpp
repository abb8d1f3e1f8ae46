// The start-up splash as QML reads it (`SplashView`): the wordmark's letters rising
// in, the splash fading out and the frame fading in over the intro, stepped on
// the Launcher's clock every frame until the intro is over. While the splash
// waits, a click or any key starts the intro at once.
#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <memory>

#include "launcher_view/shell/launcher.hpp"

class QQuickWindow;

namespace window {

class SplashView : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(double splashOpacity READ splash_opacity NOTIFY changed)
    Q_PROPERTY(double splashRise READ splash_rise NOTIFY changed)
    Q_PROPERTY(double frameOpacity READ frame_opacity NOTIFY changed)
    Q_PROPERTY(double frameOffset READ frame_offset NOTIFY changed)
    Q_PROPERTY(QVariantList letters READ letters NOTIFY changed)

public:
    explicit SplashView(QObject* parent = nullptr);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    // Keys reach the waiting splash before anything else of the window.
    void watch_keys(QQuickWindow& window);

    bool shown() const { return !frame_.finished; }
    bool waiting() const { return frame_.waiting; }
    double splash_opacity() const { return frame_.splash_opacity; }
    double splash_rise() const { return frame_.splash_rise; }
    double frame_opacity() const { return frame_.frame_opacity; }
    double frame_offset() const { return frame_.frame_offset; }
    QVariantList letters() const;

    Q_INVOKABLE void start();

signals:
    void changed();
    // The intro is over: the question that waits for it may show.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step();

    std::weak_ptr<launcher_view::Launcher> launcher_;
    launcher_view::IntroFrame frame_;
    QTimer ticks_;
    // The wordmark's clock starts at the window's first frame: a slow start
    // must not have run part of it before anything was seen.
    bool drawn_ = false;
};

}  // namespace window
