// fake_menu_registrar OUT READY [LABEL]: the desktop's global menu registrar.
// Writes READY once its name is on the bus. When a window registers its menu
// bar, reads the bar's layout and writes it to OUT, one item a line, indented
// by depth; then clicks the item labelled LABEL, if one is given. Ends when
// the bus goes away.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QTimer>

#include "fake_bus/session_service.hpp"

namespace {

struct Item {
    int id;
    QString label;
};

void walk(const QDBusArgument& node, int depth, QString& layout, QList<Item>& items) {
    int id = 0;
    QVariantMap properties;
    node.beginStructure();
    node >> id >> properties;
    if (depth > 0) {
        const QString label = properties.value(QStringLiteral("label")).toString();
        layout += QString(2 * (depth - 1), QLatin1Char(' ')) + label + QLatin1Char('\n');
        items.append({id, label});
    }
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        walk(qvariant_cast<QDBusArgument>(child.variant()), depth + 1, layout, items);
    }
    node.endArray();
    node.endStructure();
}

}  // namespace

class Registrar : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.AppMenu.Registrar")
public:
    Registrar(QString out, QString click) : out_(std::move(out)), click_(std::move(click)) {}

public slots:
    void RegisterWindow(uint window, const QDBusObjectPath& menu) {
        Q_UNUSED(window);
        const QString owner = message().service();
        const QString path = menu.path();
        // Answered first: the window waits for this call to return.
        QTimer::singleShot(0, this, [this, owner, path] { read_menus(owner, path); });
    }
    void UnregisterWindow(uint window) { Q_UNUSED(window); }

private:
    void read_menus(const QString& owner, const QString& path) {
        const QString menus = QStringLiteral("com.canonical.dbusmenu");
        auto call = QDBusMessage::createMethodCall(owner, path, menus, QStringLiteral("GetLayout"));
        call << 0 << -1 << QStringList();
        const auto reply = QDBusConnection::sessionBus().call(call);
        QString layout;
        QList<Item> items;
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
            walk(qvariant_cast<QDBusArgument>(reply.arguments().at(1)), 0, layout, items);
        else
            layout = QStringLiteral("error: ") + reply.errorMessage() + QLatin1Char('\n');
        // Written whole and then renamed, so a reader never sees half of it.
        QFile file(out_ + QStringLiteral(".part"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(layout.toUtf8());
            file.close();
            QFile::rename(out_ + QStringLiteral(".part"), out_);
        }
        for (const auto& item : items) {
            if (click_.isEmpty() || item.label != click_) continue;
            auto event = QDBusMessage::createMethodCall(owner, path, menus, QStringLiteral("Event"));
            event << item.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
            QDBusConnection::sessionBus().call(event, QDBus::NoBlock);
        }
    }

    QString out_;
    QString click_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    Registrar registrar(QString::fromLocal8Bit(argv[1]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    return serve_on_session_bus(registrar, QStringLiteral("/com/canonical/AppMenu/Registrar"),
                                QStringLiteral("com.canonical.AppMenu.Registrar"), argv[2]);
}

#include "fake_menu_registrar.moc"
