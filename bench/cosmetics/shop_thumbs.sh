#!/bin/sh
# Opening the Shop with 200 offers whose thumbnails are not drawn yet, from
# the first picture a tile asks for until the frame that shows the last,
# against drawing the same 200 thumbnails one after another on one thread
# (shop_thumbs, pinned to one core), in the same run. The launcher runs on
# the first 8 cores. Needs a build with the test hooks and the benchmarks:
#   bench/cosmetics/shop_thumbs.sh build/rel
set -eu
build=${1:?the build folder}
launcher="$build/bin/torvane-launcher"
peer="$build/bench/cosmetics/shop_thumbs"
. "$(dirname "$0")/shop_service.sh"
cores=$(nproc)
if [ "$cores" -gt 8 ]; then cores=8; fi
shop() {
    rm -f "$home/thumbs.json"
    pin="timeout 300 taskset -c 0-$((cores - 1))" launch shop "$home/thumbs.log" TORVANE_TEST_SHOP_THUMBNAILS="200,$home/thumbs.json"
    sed -n 's/.*"ms": *\([0-9.e+-]*\).*/\1/p' "$home/thumbs.json"
}
alone() { taskset -c 0 "$peer" "$home/items" 200 | sed -n 's/.*"ms": *\([0-9.e+-]*\).*/\1/p'; }
# Interleaved, the faster of two runs each.
shop1=$(shop); alone1=$(alone); shop2=$(shop); alone2=$(alone)
shop=$(faster "$shop1" "$shop2")
alone=$(faster "$alone1" "$alone2")
echo "shop, 200 thumbnails until the last shows ($cores cores): $shop ms"
echo "draw_thumbnail x 200 on one thread:                    $alone ms"
awk -v s="$shop" -v a="$alone" 'BEGIN { printf "ratio shop / one thread = %.2f (at most 0.5)\n", s / a }'
