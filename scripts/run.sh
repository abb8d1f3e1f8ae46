#!/usr/bin/env bash
# Sets everything up, builds the launcher (Release) and runs it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target torvane-launcher >/dev/null
exec "$build/bin/torvane-launcher" "$@"
