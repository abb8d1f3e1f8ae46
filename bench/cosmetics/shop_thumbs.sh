#!/bin/sh
# Opening the Shop with 200 offers whose thumbnails are not drawn yet, from
# the first picture a tile asks for until the frame that shows the last,
# against drawing the same 200 thumbnails one after another on one thread
# (shop_thumbs, pinned to one core), in the same run. The Shop is opened from
# the Home page of a window that has drawn for a second, so the window's own
# first frame (its shaders built) is not counted; a start straight on the
# Shop, which counts it, is shown beside. The launcher runs on the first 8
# cores. Beside it, how many pictures missed the first frame after their
# answer came back. Needs a build with the test hooks and the benchmarks:
#   bench/cosmetics/shop_thumbs.sh build/rel
set -eu
build=${1:?the build folder}
launcher="$build/bin/torvane-launcher"
peer="$build/bench/cosmetics/shop_thumbs"
. "$(dirname "$0")/shop_service.sh"
cores=$(nproc)
if [ "$cores" -gt 8 ]; then cores=8; fi
# PAGE [NAME=VALUE ...]: the milliseconds the launcher's hook measured.
shop() {
    page=$1
    shift
    rm -f "$home/thumbs.json"
    pin="timeout 300 taskset -c 0-$((cores - 1))" launch "$page" "$home/thumbs.log" \
        TORVANE_TEST_SHOP_THUMBNAILS="200,$home/thumbs.json" "$@"
    sed -n 's/.*"ms": *\([0-9.e+-]*\).*/\1/p' "$home/thumbs.json"
    sed -n 's/.*"late": *\([0-9]*\), "most_frames_late": *\([0-9]*\).*/\1 \2/p' "$home/thumbs.json" >>"$home/late.txt"
}
# The hook ends the program once the last picture shows.
opened() { shop home TORVANE_TEST_POINTER="wait-for nav-Shop; wait 1000; click nav-Shop; wait 60000"; }
alone() { taskset -c 0 "$peer" "$home/items" 200 | sed -n 's/.*"ms": *\([0-9.e+-]*\).*/\1/p'; }
# Interleaved, the faster of two runs each.
opened1=$(opened); alone1=$(alone); started1=$(shop shop)
opened2=$(opened); alone2=$(alone); started2=$(shop shop)
opened=$(faster "$opened1" "$opened2")
alone=$(faster "$alone1" "$alone2")
started=$(faster "$started1" "$started2")
echo "shop opened from Home, 200 thumbnails until the last shows ($cores cores): $opened ms"
echo "window started on the shop, the same:                              $started ms"
echo "draw_thumbnail x 200 on one thread:                                 $alone ms"
awk '{ late += $1; if ($2 > most) most = $2 } END { printf "pictures shown after the first frame past their answer, in %d runs: %d (most frames late: %d)\n", NR, late, most }' "$home/late.txt"
awk -v s="$opened" -v a="$alone" 'BEGIN { printf "ratio shop opened / one thread = %.2f (at most 0.5)\n", s / a }'
awk -v s="$started" -v a="$alone" 'BEGIN { printf "ratio started on the shop / one thread = %.2f\n", s / a }'
