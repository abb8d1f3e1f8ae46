// A window test's run under a fresh X server with openbox managing it: the
// script gets shell functions that find the launcher's window, wait for its
// first frame, for geometry changes and for the program's end.
#pragma once

#include <map>
#include <string>

#include "support/process.hpp"
#include "local_github.hpp"

namespace window_test {

// Runs `script` under a fresh X server with openbox managing it.
inline support::Ran under_openbox(const std::map<std::string, std::string>& env, const std::string& script) {
    const std::string prelude = R"sh(
set -u
openbox --sm-disable >/dev/null 2>&1 & wm=$!
for i in $(seq 100); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
# Without the window manager nothing gives the launcher the focus: say so.
kill -0 "$wm" 2>/dev/null || { echo "openbox is not running" >&2; exit 1; }
# The launcher's window (10 s at most). A search that meets a window going away
# (Qt makes and drops helper windows as it starts) fails, so it is asked again.
launcher_window() {
  for i in $(seq 200); do
    xdotool search --onlyvisible --name '^Torvane Offline$' 2>/dev/null | head -1 | grep . && return
    sleep 0.05
  done
}
geometry() { xdotool getwindowgeometry --shell "$1" | tr '\n' ' '; echo; }
# Waits (10 s at most) for the window's first frame.
ready() { for i in $(seq 200); do [ -e "$FACTS.ready" ] && return; sleep 0.05; done; }
# Waits (10 s at most) until the window's geometry is no longer "$2".
changed() { for i in $(seq 200); do [ "$(geometry "$1")" != "$2" ] && break; sleep 0.05; done; geometry "$1"; }
# Waits (20 s at most) until the window is "$2" x "$3": the window manager may
# move a window before it resizes it, so a first change is not yet the end.
sized() {
  for i in $(seq 400); do
    case "$(geometry "$1")" in *" WIDTH=$2 HEIGHT=$3 "*) break ;; esac
    sleep 0.05
  done
  geometry "$1"
}
# Waits (20 s at most) for the program's end and prints its exit code.
ended() {
  for i in $(seq 400); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$1" 2>/dev/null; then kill -9 "$1"; echo "exit: still running"; return; fi
  wait "$1"; echo "exit: $?"
}
)sh";
    return run_program(support::xvfb_run_path(), {"-s", "-screen 0 1280x800x24", "/bin/bash", "-c", prelude + script},
                                env);
}

}  // namespace window_test
