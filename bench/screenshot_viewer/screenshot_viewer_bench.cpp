// The screenshot viewer opened on a 3840 x 2160 screenshot: from the picture
// named to the first frame that draws it at the size the viewer asks for
// (the viewer's own QML, its layer, header, frame and toolbar, under Qt
// Quick's software renderer); against QImageReader reading the same file and
// scaling it to the same size, alone. Paired rounds, the same file each time.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <memory>

#include "qt_kit/kit_bridge.hpp"
#include "screenshots_page/viewer.hpp"
#include "support/summary.hpp"

namespace {

constexpr int window_width = 1180, window_height = 760;

// A screenshot-like picture: smooth sky and ground with noise, so its PNG is
// about as hard to decode as a game's.
QString write_screenshot(const QTemporaryDir& folder) {
    QImage picture(3840, 2160, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int grain = static_cast<int>(noise.bounded(24));
            line[x] = y < 1200 ? qRgb(60 + x / 40, 120 + y / 20 + grain, 220) : qRgb(70 + grain, 140 - y / 40, 40 + x / 64);
        }
    }
    const QString path = folder.filePath(QStringLiteral("2026-12-28_10.00.00.png"));
    if (!picture.save(path, "PNG")) std::abort();
    return path;
}

// The viewer's context object as far as the QML reads it.
const char* viewer_stand_in = R"(
import QtQuick
QtObject {
    property bool open: true
    property string source: ""
    property int largeSize: 256
    property int smallSize: 512
    property string title: "2026-12-28 10:00:00"
    property string subtitle: "2026-12-28_10.00.00.png · 1 of 1"
    property var header: []
    property string status: ""
    property bool statusFailed: false
    property string confirmText: ""
    property var actions: []
    function setExtent(extent, scale) {}
    function click(id) {}
})";

struct Scene {
    QQmlEngine engine;
    std::unique_ptr<QObject> viewer;
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    std::unique_ptr<QQuickItem> root;
    QQuickItem* picture = nullptr;

    Scene() {
        QQmlComponent stand_in(&engine);
        stand_in.setData(viewer_stand_in, QUrl());
        viewer.reset(stand_in.create());
        const auto sizes = screenshots_page::viewer_picture_sizes(window_height, 1);
        viewer->setProperty("largeSize", static_cast<int>(sizes.large));
        viewer->setProperty("smallSize", static_cast<int>(sizes.small));
        engine.rootContext()->setContextProperty("screenshotViewer", viewer.get());
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\nItem { width: 1180; height: 760; ScreenshotViewer {} }"),
                          QUrl::fromLocalFile(OVERLAYS_QML "/bench.qml"));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::abort();
        }
        window->resize(window_width, window_height);
        root->setParentItem(window->contentItem());
        window->show();
        picture = root->findChild<QQuickItem*>(QStringLiteral("screenshot-picture"));
        if (!picture) std::abort();
        frame();
    }
    void frame() {
        QCoreApplication::processEvents();
        (void)window->grabWindow();  // polish, sync and render one frame
    }
    // Named, decoded on the image threads, then drawn once.
    void open(const QString& path) {
        viewer->setProperty("source", QUrl::fromLocalFile(path).toString());
        while (picture->property("status").toInt() != 1) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        frame();
    }
    void close() {
        viewer->setProperty("source", QString());
        frame();
    }
};

QTemporaryDir& folder() {
    static QTemporaryDir made;
    return made;
}
const QString& screenshot() {
    static const QString path = write_screenshot(folder());
    return path;
}

// A fresh copy of the screenshot under a new name for each round of either
// side: Qt Quick's picture cache never answers from an earlier round, and both
// read a file the system has just written.
QString fresh_copy() {
    static int round = 0;
    const QString path = folder().filePath(QStringLiteral("round-%1.png").arg(round++));
    if (!QFile::copy(screenshot(), path)) std::abort();
    return path;
}

void BM_ViewerFirstLargeFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = fresh_copy();
        state.ResumeTiming();
        scene.open(path);
        state.PauseTiming();
        scene.close();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

void BM_QImageReaderScaled(benchmark::State& state) {
    const auto sizes = screenshots_page::viewer_picture_sizes(window_height, 1);
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = fresh_copy();
        state.ResumeTiming();
        QImageReader reader(path);
        const QSize whole = reader.size();
        reader.setScaledSize(whole.scaled(QSize(static_cast<int>(sizes.large), static_cast<int>(sizes.large)),
                                          Qt::KeepAspectRatio));
        QImage read = reader.read();
        if (read.isNull()) state.SkipWithError("the peer could not read the screenshot");
        benchmark::DoNotOptimize(read);
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

// Paired: ours, the peer, ours, the peer.
BENCHMARK(BM_ViewerFirstLargeFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QImageReaderScaled)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ViewerFirstLargeFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QImageReaderScaled)->Unit(benchmark::kMillisecond)->Iterations(5);

void summarise(const bench_support::Runs& runs) {
    const auto* ours = bench_support::find_run_starting(runs, "BM_ViewerFirstLargeFrame");
    const auto* peer = bench_support::find_run_starting(runs, "BM_QImageReaderScaled");
    if (!ours || !peer || peer->GetAdjustedRealTime() <= 0) return;
    std::printf("ratio viewer's first large frame / QImageReader read and scaled (3840 x 2160 PNG): %.2f (%.4g ms against %.4g ms)\n",
                ours->GetAdjustedRealTime() / peer->GetAdjustedRealTime(), ours->GetAdjustedRealTime(),
                peer->GetAdjustedRealTime());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qt_kit::register_kit_types();
    // The window module's types are not linked here: the viewer's buttons
    // (none while its lists are empty) only need their module to exist.
    qmlRegisterSingletonType<QObject>("Torvane.Window", 1, 0, "Themed",
                                      [](QQmlEngine*, QJSEngine*) -> QObject* { return new QObject; });
    (void)screenshot();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
