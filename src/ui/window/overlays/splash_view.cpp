/*
 * Steps the launcher's intro on a timer and publishes each resulting frame to QML through one
 * shared signal. Attaching, an early start and the ticks all end in step(), which stores the new
 * frame and runs the timer only while that frame wants another. The launcher is held weakly, so it
 * is locked before use, and the timer stops once it is gone.
 */
#include "window/overlays/splash_view.hpp"

#include <QEvent>
#include <QQuickWindow>
#include <QVariantMap>
#include <string_view>

namespace window {
namespace {

constexpr std::string_view wordmark = "TORVANE";
// letters() indexes the frame's per-letter values by position in this word, so both lengths must
// agree.
static_assert(wordmark.size() == launcher_view::wordmark_letters);

}  // namespace

SplashView::SplashView(QObject* parent) : QObject(parent) {
    // About one step a frame while the splash shows; none after.
    ticks_.setInterval(16);
    connect(&ticks_, &QTimer::timeout, this, &SplashView::step);
}

void SplashView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    step();
}

void SplashView::watch_keys(QQuickWindow& window) {
    window.installEventFilter(this);
    // The render thread may emit frameSwapped; queuing sets drawn_ on this object's thread, and
    // one delivery is enough.
    connect(&window, &QQuickWindow::frameSwapped, this, [this] { drawn_ = true; },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

bool SplashView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && frame_.waiting) {
        start();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SplashView::start() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::start_intro_now(live->intro, live->animations.now());
    step();
}

void SplashView::step() {
    auto live = launcher_.lock();
    if (!live) {
        ticks_.stop();
        return;
    }
    const bool was_finished = frame_.finished;
    if (!drawn_ && live->intro.phase == launcher_view::IntroState::Phase::Waiting) live->intro.first_frame.reset();
    const bool loading = live->shell.releases == launcher_view::Shell::Releases::Loading;
    frame_ = launcher_view::step_intro(live->intro, live->animations.now(), loading);
    if (frame_.wants_frame && !ticks_.isActive()) ticks_.start();
    if (!frame_.wants_frame) ticks_.stop();
    emit changed();
    // Fires only on the step that turns finished, after changed(), so handlers already read shown
    // as false.
    if (frame_.finished && !was_finished) {
        emit finished();
        live->redraw();
    }
}

QVariantList SplashView::letters() const {
    QVariantList out;
    for (std::size_t i = 0; i < wordmark.size(); ++i)
        out.append(QVariantMap{{"text", QString(QChar(wordmark[i]))},
                               {"opacity", frame_.letter_opacity[i]},
                               {"drop", frame_.letter_drop[i]}});
    return out;
}

}  // namespace window
