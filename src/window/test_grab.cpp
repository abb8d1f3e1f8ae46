/*
 * Once armed by the environment variable, waits for the first swapped frame, then saves a picture
 * and a JSON description of the window and quits the application. Without the variable nothing is
 * connected.
 */
#include "window/test_grab.hpp"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <memory>

namespace window {
namespace {

// Parents come before their descendants. An item without a name is left out, but its children are
// still visited; the root's own name is not listed.
QJsonArray item_ids(const QQuickItem& root) {
    QJsonArray ids;
    for (const QQuickItem* child : root.childItems()) {
        if (!child->objectName().isEmpty()) ids.append(child->objectName());
        for (const auto& id : item_ids(*child)) ids.append(id);
    }
    return ids;
}

// Which file family each of the window's families resolves to.
QJsonObject font_families() {
    QJsonObject resolved;
    for (const char* family : {"Geist", "Geist Mono", "Bricolage Grotesque", "Bricolage Grotesque Display"}) {
        const QString name = QString::fromLatin1(family);
        // QFontInfo tells the family actually matched, so a font that failed to load shows up here
        // under its substitute's name.
        resolved.insert(name, QFontInfo(QFont(name)).family());
    }
    return resolved;
}

void save_grab(QQuickWindow& shown, const QString& folder) {
    QDir().mkpath(folder);
    shown.grabWindow().save(folder + QStringLiteral("/window.png"));
    QJsonObject facts{
        {QStringLiteral("title"), shown.title()},
        {QStringLiteral("app_id"), QGuiApplication::desktopFileName()},
        {QStringLiteral("width"), shown.width()},
        {QStringLiteral("height"), shown.height()},
        {QStringLiteral("ids"), item_ids(*shown.contentItem())},
        {QStringLiteral("fonts"), font_families()},
    };
    QFile file(folder + QStringLiteral("/window.json"));
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(facts).toJson());
}

}  // namespace

void arm_test_grab(QQuickWindow& shown) {
    const QString folder = qEnvironmentVariable("TORVANE_TEST_WINDOW_GRAB");
    if (folder.isEmpty()) return;
    // The connection exists only after `connect` returns, yet the handler needs it to disconnect
    // itself; both share this holder.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&shown, &QQuickWindow::frameSwapped, &shown, [&shown, folder, once] {
        // Once, after the first frame is on screen.
        QObject::disconnect(*once);
        // The zero timer lets the signal's handler return first, so the grab runs from the event
        // loop.
        QTimer::singleShot(0, &shown, [&shown, folder] {
            save_grab(shown, folder);
            QGuiApplication::quit();
        });
    });
}

}  // namespace window
