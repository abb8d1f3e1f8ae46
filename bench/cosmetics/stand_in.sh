# Sourced by the cosmetics window benchmarks: a temporary launcher home, a TLS
# certificate for 127.0.0.1, and
#   write_home <<'PY' ... PY   runs a Python program that lays out the home
#                              (stand_in_home.write: the catalogue, the item
#                              files and the saved wardrobe of $uuid);
#   start_stand_in             serves it (stand_in.py) on a port of its own;
#   launch PAGE LOG [NAME=VALUE ...]
#                              runs $launcher on PAGE under Xvfb with Mesa's
#                              software renderer and the animated backdrop;
#   frame_ms PAGE              the mean frame of $frames frames on PAGE;
#   against_home PAGE LABEL GOAL
#                              PAGE's frame against the Home page's in the
#                              same window, interleaved, the faster of two
#                              runs each, and their ratio.
# The player has no sign-in saved, so the cosmetics pages show the saved
# wardrobe as they do offline.
bench_dir=$(dirname "$0")
home=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi; rm -rf "$home"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$home/key.pem" -out "$home/cert.pem" >/dev/null 2>&1
uuid=0123456789abcdef0123456789abcdef
write_home() { PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$bench_dir" python3 - "$home" "$uuid"; }
start_stand_in() {
    python3 "$bench_dir/stand_in.py" "$home" &
    server=$!
    while [ ! -s "$home/port" ]; do sleep 0.1; done
    port=$(cat "$home/port")
    # Every other service (Mojang's session server, the release list) refuses
    # at once on the discard port, as when this computer is offline.
    printf '{"https://127.0.0.1:%s": "https://127.0.0.1:%s", "https://": "http://127.0.0.1:9/"}' "$port" "$port" \
        >"$home/endpoints.json"
}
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
frame_ms() {
    launch "$1" "$home/$1.log" TORVANE_TEST_WINDOW_FRAMES="$frames,$home/$1.json"
    sed -n 's/.*"mean_ms": *\([0-9.e+-]*\).*/\1/p' "$home/$1.json"
}
faster() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
against_home() {
    page1=$(frame_ms "$1"); home1=$(frame_ms home); page2=$(frame_ms "$1"); home2=$(frame_ms home)
    page_ms=$(faster "$page1" "$page2")
    home_ms=$(faster "$home1" "$home2")
    echo "$2: $page_ms ms a frame ($frames frames)"
    echo "home page: $home_ms ms a frame"
    awk -v p="$page_ms" -v h="$home_ms" -v name="$1" -v goal="$3" \
        'BEGIN { printf "ratio %s / home = %.2f (at most %s)\n", name, p / h, goal }'
}
