#!/bin/sh
# Runs the SDK tests when the SDK is installed here, else reports a skip.
here=$(cd "$(dirname "$0")" && pwd)
[ -d "$here/node_modules/@modelcontextprotocol/sdk" ] || { echo "npm ci in tests/mcp-e2e first" >&2; exit 77; }
cd "$here" && exec "$1" --test server.test.mjs
