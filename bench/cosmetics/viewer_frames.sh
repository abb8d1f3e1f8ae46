#!/bin/sh
# The shop viewer's animated frame (an emote, four items, 360 x 470 at scale 2)
# under Xvfb with Mesa's software renderer, from the polish that draws it to
# its swap, against the same window whose item only asks for a frame every
# 50 ms and draws nothing. Needs a build with the test hooks (the default):
#   bench/cosmetics/viewer_frames.sh build/release [frames]
# Everything the launcher writes goes to a temporary home.
set -eu
build=${1:?the build folder}
frames=${2:-200}
launcher="$build/bin/torvane-launcher"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Four items and an emote, each with a small checked texture.
python3 - "$home" <<'PY'
import base64, json, struct, sys, zlib
home = sys.argv[1]
def png(w, h, rgb):
    raw = b''.join(b'\0' + b''.join(bytes(rgb if (x // 2 + y // 2) % 2 else [c // 2 for c in rgb]) + b'\xff'
                                     for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
def item(name, slot, rgb, cubes, more=None):
    record = {"format": 1, "id": name, "slot": slot, "texture": {"png": base64.b64encode(png(64, 32, rgb)).decode()},
              "parts": [{"name": name, "cubes": [{"origin": o, "size": s, "uv": [0, 0]} for o, s in cubes]}]}
    record.update(more or {})
    open(f"{home}/{name}.json", "w").write(json.dumps(record))
    return f"{home}/{name}.json"
items = [
    item("hat", "head", [40, 180, 60], [([-5, -10, -5], [10, 2, 10]), ([-3, -14, -3], [6, 4, 6])],
         {"animations": [{"part": "hat", "motion": "bob", "axis": "y", "amplitude": 1, "period": 40}]}),
    item("cape", "back", [180, 40, 40], [([-5, 0, 2.5], [10, 16, 1])],
         {"animations": [{"part": "cape", "motion": "swing", "axis": "x", "amplitude": 10, "period": 30}]}),
    item("wings", "shoulder", [220, 220, 240], [([-12, 0, 3], [10, 8, 1]), ([2, 0, 3], [10, 8, 1])]),
    item("pet", "companion", [250, 200, 40], [([-2, -2, -2], [4, 4, 4])], {"companion": {"anchor": [14, -10, 0]}}),
]
open(f"{home}/wave.json", "w").write(json.dumps({"format": 1, "id": "wave", "slot": "emote", "parts": [], "emote": {
    "length": 40, "loop": True, "tracks": [{"part": "right_arm", "keys": [{"t": 0}, {"t": 20, "rotation": [0, 0, 120]}]}]}}))
open(f"{home}/outfit.json", "w").write(json.dumps({"items": items, "emote": f"{home}/wave.json", "skin": "character"}))
PY
run() {
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
        XDG_RUNTIME_DIR="$home" TORVANE_HOME="$home/game" TORVANE_LAUNCHER_HOME="$home/launcher" \
        TORVANE_LAUNCHER_TRASH="$home/trash" LIBGL_ALWAYS_SOFTWARE=1 TORVANE_LAUNCHER_MOTION=always \
        QT_SCALE_FACTOR=2 TORVANE_TEST_GALLERY=cosmetics-viewer-bench \
        TORVANE_TEST_VIEWER_OUTFIT="$home/outfit.json" TORVANE_TEST_VIEWER_EMPTY="$2" \
        TORVANE_TEST_VIEWER_FRAMES="$frames,$home/$1.json" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$launcher" >/dev/null 2>&1
    sed -n 's/.*"mean_ms": *\([0-9.e+-]*\).*/\1/p' "$home/$1.json"
}
viewer=$(run viewer 0)
empty=$(run empty 1)
echo "viewer frame:      $viewer ms ($frames frames)"
echo "empty Quick frame: $empty ms"
awk -v a="$viewer" -v e="$empty" 'BEGIN { printf "ratio viewer / empty = %.2f (at most 1.5 wanted)\n", a / e }'
