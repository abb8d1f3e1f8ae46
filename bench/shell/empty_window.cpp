// The window start-up benchmark's peer: the least Qt Quick program, one empty
// 1180 x 760 window from QML. With a file name as its argument it makes
// {file}.ready once its first frame is on screen, as the launcher's test
// hook does, then runs until it is ended.
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\nWindow { width: 1180; height: 760; visible: true }\n"));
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
