#include "window/start/app_actions.hpp"

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "launcher_view/shell/app_menus.hpp"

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

bool trigger_app_action(std::string_view name) {
    if (!qApp) return false;
    auto* action = qApp->findChild<QAction*>(qt_text(name), Qt::FindDirectChildrenOnly);
    if (!action) return false;
    action->trigger();
    return true;
}

}  // namespace window
