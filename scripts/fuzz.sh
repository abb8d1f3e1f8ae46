#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for SECONDS
# (default 60) on its seed corpus; any crash or sanitizer report fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# ccache keys on paths relative to the checkout, so another clone reuses its objects.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
seconds=${1:-60}
build="$root/build/fuzz"
CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_FUZZ=ON -DTORVANE_TESTS=OFF >/dev/null
targets=$(cd "$root/fuzz" && ls *.cpp | sed 's/\.cpp$//')
cmake --build "$build" --target $(printf 'fuzz_%s ' $targets)
# The targets run side by side, each on one core, so more targets cost no more time.
pids=()
for target in $targets; do
  corpus="$build/corpus-$target"
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds}s" >&2
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=0 "$corpus" "$root/fuzz/seeds/$target" 2> "$build/$target.log" &
  pids+=("$!")
done
failed=0
i=0
for target in $targets; do
  if ! wait "${pids[$i]}"; then
    tail -50 "$build/$target.log" >&2
    echo "fuzz target $target failed" >&2
    failed=1
  fi
  i=$((i + 1))
done
exit "$failed"
