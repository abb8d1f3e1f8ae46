// Test builds only: TORVANE_TEST_WINDOW_GRAB names a folder that receives the
// first frame as window.png and the window's facts as window.json, and the
// window then closes, so tests check what a player would see.
#pragma once

class QImage;
class QJsonArray;
class QQuickItem;
class QQuickWindow;
class QString;

namespace window {

// Every item under `root` with an objectName: id, box in window px, visible,
// the shot's colour at its centre, and a text item's text and colour.
QJsonArray named_elements(const QQuickItem& root, const QImage& shot);

void arm_test_grab(QQuickWindow& shown);
// Writes window.png and window.json into `folder` now (the pointer steps'
// grab, after their last step or at a grab-facts step). window.json's "texts"
// lists every visible text item, named or not, with its laid-out widths, and
// its "clipboard" what this process put on the clipboard, by format.
void save_test_grab(QQuickWindow& shown, const QString& folder);

// TORVANE_TEST_WINDOW_FRAMES=N,FILE: after N frames, FILE gets the frames' mean
// time from the start of synchronising to the swap (ms), and the window closes.
// The frame benchmark compares the animated backdrop with a static picture
// (TORVANE_TEST_BACKDROP_STATIC=1) this way.
void arm_frame_timing(QQuickWindow& shown);
// TORVANE_TEST_CLOSE_FACTS=FILE: as the application quits, however it was
// asked to, FILE gets the named elements as they are then (no colours);
// FILE.ready appears after the first frame.
void arm_close_facts(QQuickWindow& shown);
bool static_backdrop_requested();
// TORVANE_TEST_BACKDROP_STEPS=N: the backdrop's fixed time moves on one tick
// in each of its next N frames; the grab waits for them, and then also writes
// screen.png, the window's pixels as they were last shown.
bool& backdrop_steps_done();

}  // namespace window
