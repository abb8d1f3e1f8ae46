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
against_home shop "shop listing, 200 offers" 1.5
