#!/usr/bin/env bash
# Sets everything up, builds the launcher and its window (Release, no tests or
# benchmarks) and runs it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# ccache keys on paths relative to the checkout, so another clone reuses its objects.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
"$root/scripts/setup.sh"
build="$root/build/release"
program="$build/bin/torvane-launcher"
say() { echo "run.sh: $*" >&2; }

mkdir -p "$build"
configure_log="$build/configure.log"
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_TESTS=OFF >"$configure_log" 2>&1; then
  cat "$configure_log" >&2
  say "configuring the build failed (above, and in $configure_log)"
  exit 1
fi
# Only what running needs: the program and the window module it opens. Ninja
# shows its progress and, when a step fails, that step's command and errors.
say "building the launcher in $build (the first build takes a while; later ones only what changed)"
if ! cmake --build "$build" --target torvane-launcher torvane-window >&2; then
  say "the build failed: its errors are above"
  exit 1
fi
say "the launcher is $program"
exec "$program" "$@"
