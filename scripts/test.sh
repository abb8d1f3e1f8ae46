#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer, UBSan and warnings as
# errors, runs every test through ctest, then fuzzes the JSON reader.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# ccache keys on paths relative to the checkout, so another clone reuses its objects.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
"$root/scripts/setup.sh"
jobs=$(nproc)

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTORVANE_WERROR=ON -DTORVANE_SANITIZE=ON -DTORVANE_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

"$root/scripts/fuzz.sh" 60

# The MCP SDK for the end-to-end test of the MCP server, pinned by its lock file.
(cd "$root/tests/front/mcp-e2e" && npm ci --no-audit --no-fund --silent)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# No test is run twice: one that fails now and then is a fault to find.
ctest --output-on-failure -j "$jobs"
