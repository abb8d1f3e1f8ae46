// A window whose scene graph cannot start (no usable OpenGL, say) hands the
// error to the program, which starts itself once more with Qt Quick's software
// renderer; a second failure ends in the crash report rather than a loop.
#pragma once

#include <QQuickWindow>

#include "window/boundary/window.hpp"

namespace window {

void watch_scene_graph(QQuickWindow& shown, const Start& start);

}  // namespace window
