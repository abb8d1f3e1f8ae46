#include "window/start/app_actions.hpp"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPointer>
#include <QQmlComponent>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "launcher_view/shell/app_menus.hpp"
#include "window/start/portal.hpp"

namespace window {
namespace {

QString qt_text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Every open window asked to close after the event that asked; one closed on
// the way (the main window closing its own dialogs) is skipped.
void close_all_windows() {
    QTimer::singleShot(0, qApp, [] {
        QList<QPointer<QWindow>> open;
        for (auto* shown : QGuiApplication::topLevelWindows()) open.append(shown);
        for (const auto& shown : open)
            if (shown) shown->close();
    });
}

// What the menu bar's items call.
class ActionRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void trigger(const QString& name) { trigger_app_action(name.toStdString()); }
};

}  // namespace

void install_app_actions(QGuiApplication& app, AppActionHooks hooks) {
    auto shared = std::make_shared<AppActionHooks>(std::move(hooks));
    for (const auto& menu : launcher_view::app_menus()) {
        auto* action = new QAction(qt_text(menu.item.label), &app);
        action->setObjectName(qt_text(launcher_view::action_name(menu.item.action)));
        // The menus' own items: no shortcut, nothing the system adds.
        action->setMenuRole(QAction::NoRole);
        action->setCheckable(false);
        if (menu.item.action == launcher_view::AppAction::Quit) {
            QObject::connect(action, &QAction::triggered, &app, [shared] {
                if (shared->shutdown) shared->shutdown();
                shared->quit();
            });
        } else {
            QObject::connect(action, &QAction::triggered, &app, [] { close_all_windows(); });
        }
    }
}

void show_app_menus(QQmlEngine& engine, QQuickWindow& window) {
    // Only a desktop that keeps the applications' menus shows them; elsewhere
    // the platform's menu module is not even loaded.
    if (!session_bus_present()) return;
    auto* bus = QDBusConnection::sessionBus().interface();
    if (!bus || !bus->isServiceRegistered(QStringLiteral("com.canonical.AppMenu.Registrar")).value()) return;
    QVariantList entries;
    for (const auto& menu : launcher_view::app_menus())
        entries.append(QVariantMap{{QStringLiteral("title"), qt_text(menu.title)},
                                   {QStringLiteral("label"), qt_text(menu.item.label)},
                                   {QStringLiteral("action"), qt_text(launcher_view::action_name(menu.item.action))}});
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/window/shell/AppMenuBar.qml")));
    auto* runner = new ActionRunner(&window);
    QObject* bar = component.createWithInitialProperties(
        {{QStringLiteral("entries"), entries}, {QStringLiteral("actions"), QVariant::fromValue<QObject*>(runner)}});
    // Without the platform's menu module the actions stay, unshown.
    if (!bar) return;
    bar->setParent(&window);
    bar->setProperty("window", QVariant::fromValue(static_cast<QWindow*>(&window)));
}

bool trigger_app_action(std::string_view name) {
    if (!qApp) return false;
    auto* action = qApp->findChild<QAction*>(qt_text(name), Qt::FindDirectChildrenOnly);
    if (!action) return false;
    action->trigger();
    return true;
}

}  // namespace window

#include "app_actions.moc"
