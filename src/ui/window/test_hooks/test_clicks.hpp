// Test builds only: TORVANE_TEST_WINDOW_CLICKS plays clicks into the running
// window after its first frame, before the grab of TORVANE_TEST_WINDOW_GRAB, so
// tests drive the one Launcher the way a player's clicks do. Steps, comma
// separated: "choose:{tray id}:{position}" (a segmented choice's option),
// "kit:{element id}" (a kind tab, consent switch or server tab of the widget
// kit) and "save-consent" (the consent pane's "Save choices").
#pragma once

#include <QPointer>
#include <memory>

#include "launcher_view/shell/launcher.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "window/shared/kit_views.hpp"

class QQuickWindow;

namespace window {

void arm_test_clicks(QQuickWindow& shown, QPointer<KitViews> widgets, QPointer<qt_kit::Kit> kit,
                     std::weak_ptr<launcher_view::Launcher> launcher);

}  // namespace window
