// fake_portal SCHEME READY_FILE [old]: answers the portal's Settings
// ReadOne and Read for org.freedesktop.appearance color-scheme with SCHEME;
// "old" refuses ReadOne as portals before it did. Writes READY_FILE once its
// name is on the bus and ends when the bus goes away.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>

#include "fake_bus/session_service.hpp"

class Settings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    Settings(unsigned scheme, bool old) : scheme_(scheme), old_(old) {}

public slots:
    QDBusVariant ReadOne(const QString& name_space, const QString& key) {
        if (old_) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no ReadOne here"));
            return {};
        }
        return answer(name_space, key);
    }
    // The old form wraps the value in a second variant.
    QDBusVariant Read(const QString& name_space, const QString& key) {
        const QDBusVariant inner = answer(name_space, key);
        return QDBusVariant(QVariant::fromValue(inner));
    }

private:
    QDBusVariant answer(const QString& name_space, const QString& key) {
        if (name_space != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("unknown"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(scheme_));
    }
    unsigned scheme_;
    bool old_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    Settings settings(QString::fromLocal8Bit(argv[1]).toUInt(), argc > 3 && QByteArray(argv[3]) == "old");
    return serve_on_session_bus(settings, QStringLiteral("/org/freedesktop/portal/desktop"),
                                QStringLiteral("org.freedesktop.portal.Desktop"), argv[2]);
}

#include "fake_portal.moc"
