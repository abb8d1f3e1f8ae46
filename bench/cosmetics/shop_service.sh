# Sourced by the Shop's benchmarks: a launcher home whose saved wardrobe
# lists 200 priced head items (hat0 .. hat199, their files in $home/items),
# and a small TLS stand-in of the cosmetics service on 127.0.0.1 serving the
# catalogue and the item files. The player has no sign-in saved, so the Shop
# shows the saved catalogue as it does offline.
# `launch PAGE LOG [NAME=VALUE ...]` runs $launcher on PAGE under Xvfb with
# Mesa's software renderer and the animated backdrop.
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
os.makedirs(f"{home}/items")
# 64 x 64, so each hat's box fits its texture (an item whose box runs off it does not load).
items = []
for i in range(200):
    name = f"hat{i}"
    record = {"format": 1, "id": name, "slot": "head",
              "texture": {"png": base64.b64encode(png(64, 64, [40 + i % 200, 120, 200 - i % 150])).decode()},
              "parts": [{"name": name, "cubes": [{"origin": [-5, -10, -5], "size": [10, 2 + i % 4, 10], "uv": [0, 0]}]}]}
    open(f"{home}/items/{name}", "w").write(json.dumps(record))
    # Kept by an earlier run, so the models load at once from the item cache.
    os.makedirs(f"{home}/launcher/wardrobe/items", exist_ok=True)
    open(f"{home}/launcher/wardrobe/items/{name}-h{i}.json", "w").write(json.dumps(record))
    items.append({"id": name, "hash": f"h{i}", "slot": "head", "names": {"en_us": f"Hat {i}"}, "prices": {"USD": 100 + i}})
claim = {"state": "closed", "items": [], "open": False, "one_click": False}
catalogue = {"items": items, "currencies": ["USD"], "claim": claim}
open(f"{home}/catalogue.json", "w").write(json.dumps(catalogue))
os.makedirs(f"{home}/launcher/wardrobe", exist_ok=True)
me = {"uuid": uuid, "name": "Alex", "owned": [], "equipped": {}, "visible": True, "claim": claim, "purchases": []}
json.dump({"catalogue": catalogue, "me": me, "pending": []}, open(f"{home}/launcher/wardrobe/{uuid}.json", "w"))
json.dump({"accounts": [{"uuid": uuid, "name": "Alex"}], "offline": [], "selected": uuid},
          open(f"{home}/launcher/accounts.json", "w"))
PY
python3 "$(dirname "$0")/stand_in.py" "$home" &
server=$!
while [ ! -s "$home/port" ]; do sleep 0.1; done
port=$(cat "$home/port")
# Every other service (Mojang's session server, the release list) refuses at
# once on the discard port, as when this computer is offline.
printf '{"https://127.0.0.1:%s": "https://127.0.0.1:%s", "https://": "http://127.0.0.1:9/"}' "$port" "$port" \
    >"$home/endpoints.json"
launch() {
    page=$1 log=$2
    shift 2
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
        XDG_RUNTIME_DIR="$home" TORVANE_HOME="$home/game" TORVANE_LAUNCHER_HOME="$home/launcher" \
        TORVANE_LAUNCHER_TRASH="$home/trash" LIBGL_ALWAYS_SOFTWARE=1 TORVANE_LAUNCHER_MOTION=always \
        TORVANE_NO_KEYCHAIN=1 TORVANE_LAUNCHER_NO_SELF_UPDATE=1 TORVANE_COSMETICS=1 ASAN_OPTIONS=detect_leaks=0 \
        TORVANE_COSMETICS_API="https://127.0.0.1:$port" SSL_CERT_FILE="$home/cert.pem" \
        TORVANE_ENDPOINT_OVERRIDES="$home/endpoints.json" \
        TORVANE_TEST_FIRST_START=skip TORVANE_LAUNCHER_PAGE="$page" "$@" \
        xvfb-run -a -s "-screen 0 1280x800x24" ${pin:-} "$launcher" >"$log" 2>&1 || cat "$log" >&2
}
