// fake_file_manager SHOWN_FILE READY_FILE: the desktop's file manager as its
// FileManager1 interface answers, on a private session bus. Each ShowItems
// call appends its items, one URI a line, to SHOWN_FILE. Writes READY_FILE
// once its name is on the bus and ends when the bus goes away.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStringList>

#include "fake_bus/session_service.hpp"

class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit FileManager(QString shown) : shown_(std::move(shown)) {}

public slots:
    // The bus reads the call's signature from the types; the startup id is not used.
    void ShowItems(const QStringList& uris, const QString& /*startup_id*/) {
        QFile out(shown_);
        if (!out.open(QIODevice::Append)) return;
        for (const auto& uri : uris) out.write((uri + QLatin1Char('\n')).toUtf8());
    }

private:
    QString shown_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    FileManager manager(QString::fromLocal8Bit(argv[1]));
    return serve_on_session_bus(manager, QStringLiteral("/org/freedesktop/FileManager1"),
                                QStringLiteral("org.freedesktop.FileManager1"), argv[2]);
}

#include "fake_file_manager.moc"
