// Test builds only: TORVANE_TEST_POINTER plays pointer steps into the window
// after its first frame, then writes the grab (TORVANE_TEST_WINDOW_GRAB) and
// closes it. Steps are separated by ";", 40 ms apart, each one of:
//   click ID            a press and release at the centre of the named item
//   press ID F          a press at fraction F of the item's width, mid height
//   move ID F           a move there with the left button held
//   release ID F        the release there
//   click-at X Y        a press and release at window px (X, Y)
//   wait MS             nothing for MS milliseconds
#pragma once

class QQuickWindow;

namespace window {

// Whether steps were asked for; the grab then waits for them.
bool arm_test_pointer(QQuickWindow& shown);

}  // namespace window
