// The application's Quit and Close Window actions, installed on the
// application before any window opens, in every run mode.
#pragma once

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <functional>
#include <string_view>

namespace window {

struct AppActionHooks {
    // The program's shutdown steps (its servers stopped, the telemetry outbox
    // sent, a staged update handed over); none where the program has none.
    std::function<void()> shutdown;
    std::function<void()> quit = [] { QGuiApplication::quit(); };
};

// Quit runs the shutdown steps and then quits; Close Window asks every open
// window to close once the current event is done. Both are QActions of the
// application, named as the menus' actions and labelled as their items; no
// key is bound to either, and the window draws no menu bar of its own.
void install_app_actions(QGuiApplication& app, AppActionHooks hooks);

// The menus offered in the desktop's menu bar for `window`, where the desktop
// has one; their items run the actions above.
void show_app_menus(QQmlEngine& engine, QQuickWindow& window);

// Runs the action registered under `name`; false when there is none.
bool trigger_app_action(std::string_view name);

}  // namespace window
