/*
 * Splits a comma-separated list of steps when armed, then plays them in order, in one go, on the
 * window's next swapped frame. The targets are held weakly, so a step whose target is gone by then
 * does nothing.
 */
#include "window/test_hooks/test_clicks.hpp"
#include "window/test_hooks/test_env.hpp"

#include <QQuickWindow>
#include <QStringList>

namespace window {
namespace {

void play(const QString& step, KitViews* widgets, qt_kit::Kit* kit, launcher_view::Launcher* launcher) {
    if (step.startsWith(QLatin1String("choose:"))) {
        const QString rest = step.mid(7);
        // The last colon splits, so an id may hold colons itself: "a:b:2" gives id "a:b" and
        // position 2. A position that is no number becomes 0.
        const auto colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && widgets) widgets->choose(rest.left(colon), rest.mid(colon + 1).toInt());
    } else if (step.startsWith(QLatin1String("kit:"))) {
        if (!kit) return;
        // Built as a page would build them, so their clicks exist.
        (void)kit->kindTabs(QStringLiteral("mods-kind"));
        (void)kit->consentRows();
        (void)kit->serverTabs();
        kit->click(step.mid(4));
    } else if (step == QLatin1String("save-consent")) {
        if (launcher) launcher->save_collection_choice(launcher->consent_choices);
    }
}

}  // namespace

void arm_test_clicks(QQuickWindow& shown, QPointer<KitViews> widgets, QPointer<qt_kit::Kit> kit,
                     std::weak_ptr<launcher_view::Launcher> launcher) {
    const QStringList steps = test_env::text("TORVANE_TEST_WINDOW_CLICKS").split(',', Qt::SkipEmptyParts);
    if (steps.isEmpty()) return;
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&shown, &QQuickWindow::frameSwapped, &shown, [=] {
        // Cut before the steps run, so the frames they cause don't play them again.
        QObject::disconnect(*once);
        const auto live = launcher.lock();
        for (const QString& step : steps) play(step, widgets.data(), kit.data(), live.get());
    });
}

}  // namespace window
