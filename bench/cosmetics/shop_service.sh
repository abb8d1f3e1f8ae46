# Sourced by the Shop's benchmarks: the stand-in of stand_in.sh with a saved
# wardrobe that lists 200 priced head items (hat0 .. hat199, their files in
# $home/items), served.
. "$(dirname "$0")/stand_in.sh"
write_home <<'PY'
import sys
from stand_in_home import texture, write
offers = []
for i in range(200):
    name = f"hat{i}"
    # 64 x 64, so each hat's box fits its texture (an item whose box runs off it does not load).
    record = {"format": 1, "id": name, "slot": "head", "texture": texture(64, 64, [40 + i % 200, 120, 200 - i % 150]),
              "parts": [{"name": name, "cubes": [{"origin": [-5, -10, -5], "size": [10, 2 + i % 4, 10], "uv": [0, 0]}]}]}
    entry = {"id": name, "hash": f"h{i}", "slot": "head", "names": {"en_us": f"Hat {i}"}, "prices": {"USD": 100 + i}}
    offers.append((record, entry))
write(sys.argv[1], sys.argv[2], offers)
PY
start_stand_in
