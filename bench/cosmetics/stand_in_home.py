# The launcher home the cosmetics benchmarks' stand-in serves (see stand_in.sh).
import base64, json, os, struct, zlib

def png(w, h, rgb):
    raw = b''.join(b'\0' + bytes(rgb + [255]) * w for _ in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))

def texture(w, h, rgb):
    return {"png": base64.b64encode(png(w, h, rgb)).decode()}

def write(home, uuid, offers, owned=(), equipped=None):
    """`offers`: (item file, catalogue entry) pairs. The item files are served
    as {home}/items/{id} and kept in the item cache as an earlier run left
    them, so the models load at once; `owned` and `equipped` are the player's."""
    os.makedirs(f"{home}/items")
    os.makedirs(f"{home}/launcher/wardrobe/items")
    for record, entry in offers:
        text = json.dumps(record)
        open(f"{home}/items/{entry['id']}", "w").write(text)
        open(f"{home}/launcher/wardrobe/items/{entry['id']}-{entry['hash']}.json", "w").write(text)
    claim = {"state": "closed", "items": [], "open": False, "one_click": False}
    catalogue = {"items": [entry for _, entry in offers], "currencies": ["USD"], "claim": claim}
    open(f"{home}/catalogue.json", "w").write(json.dumps(catalogue))
    me = {"uuid": uuid, "name": "Alex", "owned": list(owned), "equipped": equipped or {}, "visible": True,
          "claim": claim, "purchases": []}
    json.dump({"catalogue": catalogue, "me": me, "pending": []}, open(f"{home}/launcher/wardrobe/{uuid}.json", "w"))
    json.dump({"accounts": [{"uuid": uuid, "name": "Alex"}], "offline": [], "selected": uuid},
              open(f"{home}/launcher/accounts.json", "w"))
