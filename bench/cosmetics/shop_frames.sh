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
# Interleaved, the faster of two runs each.
shop1=$(frame_ms shop); home1=$(frame_ms home); shop2=$(frame_ms shop); home2=$(frame_ms home)
shop=$(faster "$shop1" "$shop2")
homepage=$(faster "$home1" "$home2")
echo "shop listing, 200 offers: $shop ms a frame ($frames frames)"
echo "home page:                $homepage ms a frame"
awk -v s="$shop" -v h="$homepage" 'BEGIN { printf "ratio shop / home = %.2f (at most 1.5)\n", s / h }'
