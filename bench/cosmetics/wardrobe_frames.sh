#!/bin/sh
# The Wardrobe page's frame with a full outfit on the player (a hat, a cape, a
# shirt, a shoulder pet and a name tag with its mark; items without motions,
# so the viewer stands still) against the Home page's frame in the same
# window, under Xvfb with Mesa's software renderer, both with the animated
# backdrop, against the stand-in service of stand_in.sh. Needs a build with
# the test hooks:
#   bench/cosmetics/wardrobe_frames.sh build/rel [frames]
set -eu
build=${1:?the build folder}
frames=${2:-300}
launcher="$build/bin/torvane-launcher"
. "$(dirname "$0")/stand_in.sh"
write_home <<'PY'
import sys
from stand_in_home import texture, write
worn = {
    "hat": ("head", {"texture": texture(64, 32, [200, 60, 60]),
                     "parts": [{"name": "hat", "cubes": [{"origin": [-5, 8, -5], "size": [10, 3, 10], "uv": [0, 0]}]}]}),
    "cape": ("back", {"texture": texture(32, 32, [60, 60, 200]),
                      "parts": [{"name": "cape", "cubes": [{"origin": [-5, 0, 2], "size": [10, 16, 1], "uv": [0, 0]}]}]}),
    "shirt": ("torso", {"texture": texture(32, 32, [60, 160, 80]),
                        "parts": [{"name": "shirt", "cubes": [{"origin": [-4, 0, -2], "size": [8, 12, 4], "uv": [0, 0],
                                                              "inflate": 0.5}]}]}),
    "pet": ("shoulder", {"texture": texture(16, 16, [220, 200, 60]),
                         "parts": [{"name": "pet", "cubes": [{"origin": [4, 0, -1], "size": [3, 3, 3], "uv": [0, 0]}]}]}),
    "tag": ("name_tag", {"texture": texture(8, 8, [255, 0, 0]), "parts": [], "tag": {"line": "#c9102a"}}),
}
offers = [({"format": 1, "id": name, "slot": slot, **body},
           {"id": name, "hash": f"h-{name}", "slot": slot, "names": {"en_us": name.title()}})
          for name, (slot, body) in worn.items()]
write(sys.argv[1], sys.argv[2], offers, owned=list(worn), equipped={slot: name for name, (slot, _) in worn.items()})
PY
start_stand_in
against_home wardrobe "wardrobe, full outfit" 1.2
