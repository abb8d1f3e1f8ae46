// The window start-up benchmark's peer: the least Qt Quick program, one
// 1180 x 760 window from QML holding one text. With a file name as its argument it makes
// {file}.ready once its first frame is on screen, as the launcher's test
// hook does, then runs until it is ended. Given "changing" after the file
// name, the window is filled by one picture that changes every 31 ms (two
// full-window pictures made once, the top one shown and hidden in turn): the
// idle benchmark's peer for a window whose backdrop moves.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <cstring>
#include <memory>

namespace {

constexpr int width = 1180, height = 760;

// A night sky's gradient with scattered specks, so the picture is not one colour.
QImage picture(QRgb top, QRgb bottom, quint32 seed) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(top));
    sky.setColorAt(1, QColor(bottom));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(seed);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(random.bounded(width), random.bounded(height), 2, 2, QColor(0xD2C8FF));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    const bool changing = argc > 2 && std::strcmp(argv[2], "changing") == 0;
    QTemporaryDir pictures;
    if (changing) {
        if (!pictures.isValid() || !picture(0xFF0A0919, 0xFF2A1E48, 1).save(pictures.filePath("a.png")) ||
            !picture(0xFF0B0A1C, 0xFF2C1F4A, 2).save(pictures.filePath("b.png")))
            return 1;
        const QString base = QUrl::fromLocalFile(pictures.path()).toString();
        engine.loadData(QStringLiteral("import QtQuick\n"
                                       "Window { width: %1; height: %2; visible: true\n"
                                       "  Image { anchors.fill: parent; source: \"%3/a.png\"; smooth: false }\n"
                                       "  Image { id: top; anchors.fill: parent; source: \"%3/b.png\"; smooth: false }\n"
                                       "  Timer { interval: 31; running: true; repeat: true;"
                                       " onTriggered: top.visible = !top.visible }\n"
                                       "}\n")
                            .arg(width)
                            .arg(height)
                            .arg(base)
                            .toUtf8());
    } else {
        // One text, so the peer loads fonts as any window with words does.
        engine.loadData(QByteArrayLiteral("import QtQuick\nWindow { width: 1180; height: 760; visible: true\n"
                                          "  Text { anchors.centerIn: parent; text: \"Torvane\" }\n}\n"));
    }
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    const QString ready = argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral(".ready") : QString();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(window, &QQuickWindow::frameSwapped, window, [ready, once] {
        QObject::disconnect(*once);
        QFile file(ready);
        if (!ready.isEmpty() && file.open(QIODevice::WriteOnly)) file.close();
    });
    return app.exec();
}
