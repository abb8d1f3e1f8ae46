#!/bin/sh
# The animated window's frame time at 1180 x 760 under Xvfb with Mesa's software
# renderer, against the same window showing one static backdrop picture at the
# same pace, past the first start's splash. Needs a build with the test hooks
# (the default):
#   bench/scene/window_frames.sh build/release [frames]
# Everything the launcher writes goes to a temporary home.
set -eu
build=${1:?the build folder}
frames=${2:-300}
launcher="$build/bin/torvane-launcher"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
run() {
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
        XDG_RUNTIME_DIR="$home" TORVANE_HOME="$home/game" TORVANE_LAUNCHER_HOME="$home/launcher" \
        TORVANE_LAUNCHER_TRASH="$home/trash" LIBGL_ALWAYS_SOFTWARE=1 TORVANE_LAUNCHER_MOTION=always \
        TORVANE_TEST_FIRST_START=skip TORVANE_TEST_WINDOW_FRAMES="$frames,$home/$1.json" \
        TORVANE_TEST_BACKDROP_STATIC="$2" \
        xvfb-run -a -s "-screen 0 1280x800x24" "$launcher" >/dev/null 2>&1
    sed -n 's/.*"mean_ms": *\([0-9.e+-]*\).*/\1/p' "$home/$1.json"
}
animated=$(run animated 0)
still=$(run static 1)
echo "animated backdrop: $animated ms a frame ($frames frames)"
echo "static picture:    $still ms a frame"
awk -v a="$animated" -v s="$still" 'BEGIN { printf "ratio animated / static = %.2f (the frame budget is 33.333 ms)\n", a / s }'
