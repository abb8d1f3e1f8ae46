#!/bin/sh
# The Shop listing's frame with 200 offers (their thumbnails drawn once the
# page settles) against the Home page's frame in the same window, both with
# the animated backdrop, against the stand-in service of shop_service.sh.
# Needs a build with the test hooks:
#   bench/cosmetics/shop_frames.sh build/rel [frames]
set -eu
build=${1:?the build folder}
frames=${2:-300}
launcher="$build/bin/torvane-launcher"
. "$(dirname "$0")/shop_service.sh"
run() {
    launch "$1" "$home/$1.log" TORVANE_TEST_WINDOW_FRAMES="$frames,$home/$1.json"
    sed -n 's/.*"mean_ms": *\([0-9.e+-]*\).*/\1/p' "$home/$1.json"
}
# Interleaved, the faster of two runs each.
shop1=$(run shop); home1=$(run home); shop2=$(run shop); home2=$(run home)
shop=$(awk -v a="$shop1" -v b="$shop2" 'BEGIN { print (a < b ? a : b) }')
homepage=$(awk -v a="$home1" -v b="$home2" 'BEGIN { print (a < b ? a : b) }')
echo "shop listing, 200 offers: $shop ms a frame ($frames frames)"
echo "home page:                $homepage ms a frame"
awk -v s="$shop" -v h="$homepage" 'BEGIN { printf "ratio shop / home = %.2f (at most 1.5)\n", s / h }'
