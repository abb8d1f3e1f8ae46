// The window's redraw: the launcher changed, and every view, the kit, the
// window and the pump follow it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <memory>
#include <vector>

#include "launcher_view/shell/launcher.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "window/shared/kit_views.hpp"
#include "window/shared/page_view.hpp"
#include "window/start/message_pump.hpp"

namespace window {

// A view on the redraw's list: the engine owns it, so the handle tells when it is gone.
struct FollowingView {
    QPointer<QObject> alive;
    PageView* view = nullptr;

    template <class View>
    static FollowingView of(View* view) {
        return {view, view};
    }
    PageView* operator->() const { return view; }
    explicit operator bool() const { return !alive.isNull(); }
};

struct Redraw {
    std::weak_ptr<launcher_view::Launcher> launcher;
    // The shell's view first: its change refreshes the overlays that follow it
    // (connected when they attach), so each is refreshed once a redraw.
    FollowingView shell;
    // Those overlays, refreshed here only once the shell's view is gone.
    std::vector<FollowingView> shell_followers;
    // The pages and the first-start question, in their order.
    std::vector<FollowingView> pages;
    // The specimen page shows no page to ask the program for.
    bool ask_program = true;
    QPointer<qt_kit::Kit> kit;
    QPointer<KitViews> widgets;
    QPointer<QQuickWindow> window;
    QPointer<MessagePump> pump;
};

// One redraw: the views ask the program, then follow the launcher; the kit's
// choices, the window and the pump come after.
void redraw_window(const Redraw& redraw);

}  // namespace window
