#include "window/start/application.hpp"

#include <QQuickWindow>
#include <QSocketNotifier>

#include "platform/signals.hpp"
#include "window/start/renderer_choice.hpp"
#include "window/start/start_messages.hpp"

namespace window {

bool start_matches(const Start& start) {
    if (start.version == start_version) return true;
    print_error("the window module does not match this launcher; reinstall the launcher");
    return false;
}

std::unique_ptr<QGuiApplication> make_application() {
    qputenv("QSG_RENDER_LOOP", "basic");
    // The windows are flat layers drawn back to front behind an opaque sky, so
    // a depth buffer hides almost nothing, and testing and writing it for
    // every pixel of every layer is a large share of a frame under a software
    // rasteriser.
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    QGuiApplication::setApplicationName(QStringLiteral("Torvane Offline"));
    QGuiApplication::setDesktopFileName(QStringLiteral("torvane-launcher"));
    static int argc = 1;
    static char name[] = "torvane-launcher";
    static char* argv[] = {name, nullptr};
    begin_start_messages();
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    choose_renderer();
    // Every text as the platform draws it, whatever the renderer: OpenGL's
    // distance-field glyphs come out a shade apart from run to run, as the order
    // their atlas fills in does, and most of the window's texts ask for this already.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    if (auto terminated = platform::termination_descriptor()) {
        auto* notifier = new QSocketNotifier(*terminated, QSocketNotifier::Read, app.get());
        QObject::connect(notifier, &QSocketNotifier::activated, app.get(), [notifier] {
            notifier->setEnabled(false);
            QGuiApplication::quit();
        });
    }
    return app;
}

}  // namespace window
