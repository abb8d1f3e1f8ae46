// Test builds only: TORVANE_TEST_POINTER plays pointer steps into the window
// after its first frame, then writes the grab (TORVANE_TEST_WINDOW_GRAB) and
// closes it. Steps are separated by ";", 40 ms apart; an ID in double quotes
// may hold spaces (click "edition-Java Edition"). A step naming an item waits
// for a page switched to to be made and drawn, and for the item to be made (a
// minute at most, as "wait-for" waits; an item made but hidden is not waited
// for), so a step right after a page's switch acts on that page. Each step is
// one of:
//   click ID            a press and release at the centre of the named item
//   press ID F          a press at fraction F of the item's width, mid height
//   move ID F           a move there with the left button held
//   release ID F        the release there
//   hover ID [F]        a move there with no button held
//   wheel ID DY [F]     a touchpad's scroll of DY px (negative: down) over the
//                       item's middle, or at fraction F of its width
//   click-at X Y        a press and release at window px (X, Y)
//   right-click ID      a right-button press and release on the item
//   wait MS             nothing for MS milliseconds
//   action NAME         the application's action of that name run, as its
//                       menu item does ("torvane_launcher::Quit")
//   key SEQUENCE        a key's press and release ("Tab", "Shift+Tab", "Escape")
//   resize W H          the window resized to W x H logical px
//   drop PATH...        files dragged in and dropped at the window's middle
//   drop-on ID PATH...  the same, dropped on the named item's middle
//   drag-over ID PATH... the same files dragged in and held over the named
//                       item's middle, never dropped
//   wait-for ID [TEXT]  nothing until the named item shows, its text holding
//                       TEXT when given (a minute at most)
//   wait-gone ID        nothing until it no longer shows
//   touch PATH          an empty file made, to tell the test a step is done
//   wait-file PATH      nothing until the test makes that file (a minute at most)
//   grab PATH           the next frame saved as a PNG at PATH
//   timed FILE STEP     the step, then the next frame; the microseconds are a
//                       line added to FILE ("... until ID TEXT": until the item
//                       shows TEXT instead; "... drawn ID TEXT": until the
//                       frame swapped after it shows TEXT)
//   stamp FILE          the steady clock's reading in microseconds (the
//                       machine's monotonic clock, which every process reads
//                       alike) as a line added to FILE; the next step follows
//                       at once
//   stamp-click FILE ID the item found, then a click on it; the steady
//                       clock's reading at the press (not at the search for
//                       the item) is a line added to FILE, and the next step
//                       follows at once
//   stamp FILE ID TEXT  nothing until the item shows TEXT, then the next
//                       frame; the steady clock's microseconds then are a line
//                       added to FILE, for work another process starts, such
//                       as a panel's answer
//   settle              nothing until the window's own background work is done
//                       (a picture import), however long a loaded machine takes
#pragma once

#include <functional>

class QQuickWindow;

namespace window {

// Whether steps were asked for; the grab then waits for them. `busy` tells
// whether background work is still to come back; "settle" waits on it.
bool arm_test_pointer(QQuickWindow& shown, std::function<bool()> busy = {});

}  // namespace window
