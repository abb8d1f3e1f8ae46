#!/bin/sh
# Makes the create dialog's three game-mode pictures in assets/modes from the
# window's backdrop landscape (tools/mode_pictures), in the build tree given
# (default build/test). Run it again after the landscape's drawing changes.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:-$root/build/test}
ninja -C "$tree" mode_pictures
"$tree/tools/mode_pictures/mode_pictures" "$root/assets/modes"
