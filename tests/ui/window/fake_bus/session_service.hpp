// What every stand-in service on the window tests' private session bus does
// once its object is made: `object` is put at `path` under the name
// `service`, `ready_file` is written once the name is on the bus, and the
// program ends when the bus goes away (two minutes at most).
#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QTimer>

inline int serve_on_session_bus(QObject& object, const QString& path, const QString& service, const char* ready_file) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(path, &object, QDBusConnection::ExportAllSlots) || !bus.registerService(service)) return 1;
    QFile ready(QString::fromLocal8Bit(ready_file));
    if (!ready.open(QIODevice::WriteOnly)) return 1;
    ready.close();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (!QDBusConnection::sessionBus().isConnected()) QCoreApplication::quit();
    });
    watch.start(100);
    // Never outlives a test run.
    QTimer::singleShot(120000, QCoreApplication::instance(), &QCoreApplication::quit);
    return QCoreApplication::exec();
}
