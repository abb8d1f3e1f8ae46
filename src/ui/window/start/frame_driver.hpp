// The window's frame loop: the launcher's look duties before each frame is
// synchronised (the basic render loop runs them on the GUI thread), and another
// frame while an animation runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "launcher_view/shell/launcher.hpp"
#include "window/shell/backdrop_item.hpp"

namespace window {

// The launcher's frame step drives the process's glass state: its flags and
// look from the palette, and each frame begun with the scene's current still.
void drive_glass_state(launcher_view::Launcher& launcher);

class FrameDriver;

// The desktop's light or dark choice, as it changes, recomputes the launcher's
// palette at the next frame; the watcher lives as long as the frame driver.
void follow_system_appearance(FrameDriver& frames, QQuickWindow& shown);

class FrameDriver : public QObject {
    Q_OBJECT
public:
    FrameDriver(QQuickWindow& shown, BackdropItem* backdrop, std::shared_ptr<launcher_view::Launcher> launcher,
                launcher_view::FrameOwner owner = launcher_view::FrameOwner::MainWindow);

    launcher_view::Launcher& launcher() { return *launcher_; }

protected:
    // The window's update request starts a frame of the session's timing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void before_frame();
    void after_frame();
    void scroll_versions();

    // The Versions page's list the benchmark scrolls, found once per page built.
    QPointer<QQuickItem> versions_list_;

    QQuickWindow& window_;
    BackdropItem* backdrop_;
    std::shared_ptr<launcher_view::Launcher> launcher_;
    launcher_view::FrameOwner owner_;
};

}  // namespace window
