#!/bin/sh
# The Wardrobe page's frame with a full outfit on the player (a hat, a cape, a
# shirt, a shoulder pet and a name tag with its mark; items without motions,
# so the viewer stands still) against the Home page's frame in the same
# window, under Xvfb with Mesa's software renderer, both with the animated
# backdrop. A small TLS stand-in of the cosmetics service on 127.0.0.1 serves
# the catalogue and the item files; the player has no sign-in saved, so the
# Wardrobe shows the saved outfit as it does offline. Needs a build with the
# test hooks:
#   bench/cosmetics/wardrobe_frames.sh build/rel [frames]
set -eu
build=${1:?the build folder}
frames=${2:-300}
launcher="$build/bin/torvane-launcher"
home=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$home"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$home/key.pem" -out "$home/cert.pem" >/dev/null 2>&1
uuid=0123456789abcdef0123456789abcdef
python3 - "$home" "$uuid" <<'PY'
import base64, json, os, struct, sys, zlib
home, uuid = sys.argv[1], sys.argv[2]
def png(w, h, rgb):
    raw = b''.join(b'\0' + bytes(rgb + [255]) * w for _ in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
def texture(w, h, rgb):
    return {"png": base64.b64encode(png(w, h, rgb)).decode()}
os.makedirs(f"{home}/items")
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
items = []
for name, (slot, body) in worn.items():
    record = {"format": 1, "id": name, "slot": slot}
    record.update(body)
    open(f"{home}/items/{name}", "w").write(json.dumps(record))
    items.append({"id": name, "hash": f"h-{name}", "slot": slot, "names": {"en_us": name.title()}})
claim = {"state": "closed", "items": [], "open": False, "one_click": False}
catalogue = {"items": items, "currencies": ["USD"], "claim": claim}
open(f"{home}/catalogue.json", "w").write(json.dumps(catalogue))
os.makedirs(f"{home}/launcher/wardrobe")
me = {"uuid": uuid, "name": "Alex", "owned": list(worn), "equipped": {slot: name for name, (slot, _) in worn.items()},
      "visible": True, "claim": claim, "purchases": []}
json.dump({"catalogue": catalogue, "me": me, "pending": []}, open(f"{home}/launcher/wardrobe/{uuid}.json", "w"))
json.dump({"accounts": [{"uuid": uuid, "name": "Alex"}], "offline": [], "selected": uuid},
          open(f"{home}/launcher/accounts.json", "w"))
PY
python3 "$(dirname "$0")/stand_in.py" "$home" &
server=$!
while [ ! -s "$home/port" ]; do sleep 0.1; done
port=$(cat "$home/port")
run() {
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
        XDG_RUNTIME_DIR="$home" TORVANE_HOME="$home/game" TORVANE_LAUNCHER_HOME="$home/launcher" \
        TORVANE_LAUNCHER_TRASH="$home/trash" LIBGL_ALWAYS_SOFTWARE=1 TORVANE_LAUNCHER_MOTION=always \
        TORVANE_NO_KEYCHAIN=1 TORVANE_LAUNCHER_NO_SELF_UPDATE=1 TORVANE_COSMETICS=1 ASAN_OPTIONS=detect_leaks=0 \
        TORVANE_COSMETICS_API="https://127.0.0.1:$port" SSL_CERT_FILE="$home/cert.pem" \
        TORVANE_LAUNCHER_PAGE="$1" TORVANE_TEST_WINDOW_FRAMES="$frames,$home/$1.json" \
        xvfb-run -a -s "-screen 0 1280x800x24" "$launcher" >"$home/$1.log" 2>&1 || cat "$home/$1.log" >&2
    sed -n 's/.*"mean_ms": *\([0-9.e+-]*\).*/\1/p' "$home/$1.json"
}
# Interleaved, the faster of two runs each.
wardrobe1=$(run wardrobe); home1=$(run home); wardrobe2=$(run wardrobe); home2=$(run home)
wardrobe=$(awk -v a="$wardrobe1" -v b="$wardrobe2" 'BEGIN { print (a < b ? a : b) }')
homepage=$(awk -v a="$home1" -v b="$home2" 'BEGIN { print (a < b ? a : b) }')
echo "wardrobe, full outfit: $wardrobe ms a frame ($frames frames)"
echo "home page:             $homepage ms a frame"
awk -v w="$wardrobe" -v h="$homepage" 'BEGIN { printf "ratio wardrobe / home = %.2f (at most 1.2)\n", w / h }'
