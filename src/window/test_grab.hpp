// Test builds only: TORVANE_TEST_WINDOW_GRAB names a folder that receives the
// first frame as window.png and the window's facts as window.json, and the
// window then closes, so tests check what a player would see.
#pragma once

class QQuickWindow;

namespace window {

void arm_test_grab(QQuickWindow& shown);

}  // namespace window
