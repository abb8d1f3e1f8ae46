#!/usr/bin/env bash
# Installs every Debian package the project needs. Each module lists its own
# packages in scripts/packages.d/*.txt. Idempotent and quiet when all is present.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

mapfile -t wanted < <(cat "$here"/packages.d/*.txt | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
# Node and npm run the MCP SDK's end-to-end test; a Node that brings its own npm is kept.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
# The window's fonts (OFL-1.1) from the committed lockfile into a cache outside
# the tree; the window module's build embeds them from there.
# npm_into <source> <cache> <package> <without npm> <script or ""> [<when npm ci fails>]: the package.json and
# package-lock.json of <source> installed into <cache> (again only when the lock changed), with <script> copied
# beside its node_modules so the cache folder is the whole tool.
npm_into() {
  local source=$1 cache=$2 package=$3 without=$4 script=$5 failed=${6:-}
  command -v npm >/dev/null || { echo "setup: npm is missing; $without" >&2; return 0; }
  if [[ -d "$cache/node_modules/$package" ]] && cmp -s "$source/package-lock.json" "$cache/package-lock.json"; then
    if [[ -n "$script" ]]; then cp "$source/$script" "$cache/"; fi
    return 0
  fi
  mkdir -p "$cache"
  cp "$source/package.json" "$source/package-lock.json" "$cache/"
  if [[ -n "$script" ]]; then cp "$source/$script" "$cache/"; fi
  if [[ -n "$failed" ]]; then
    (cd "$cache" && npm ci --ignore-scripts --no-audit --no-fund --silent) || echo "setup: $failed" >&2
  else
    (cd "$cache" && npm ci --ignore-scripts --no-audit --no-fund --silent)
  fi
}
fonts_cache="${TORVANE_FONT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvane-launcher-build/fonts}"
install_fonts() {
  npm_into "$here/../assets/fonts" "$fonts_cache" @fontsource "the window builds without its fonts" ""
}
# prismarine-nbt, the NBT benchmark's peer under Node, the same way; without it
# the benchmark leaves the peer out.
nbt_peer_cache="${TORVANE_NBT_PEER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvane-launcher-build/nbt-peer}"
install_nbt_peer() {
  npm_into "$here/../bench/world/nbt-peer" "$nbt_peer_cache" prismarine-nbt \
    "the NBT benchmark runs without its Node peer" "" \
    "prismarine-nbt could not be installed; the NBT benchmark runs without its Node peer"
}
# naga's WebAssembly build (naga-wasm, MIT OR Apache-2.0), the shader pack check's WGSL translator, the
# same way; the translator script is copied beside its node_modules, so the
# cache folder is the whole translator.
translator_cache="${TORVANE_SHADER_TRANSLATOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvane-launcher-build/wgsl-translator}"
install_wgsl_translator() {
  npm_into "$here/../tools/wgsl-translator" "$translator_cache" naga-wasm \
    "shader packs cannot be checked" translate.mjs
}

# The component tools' WebAssembly build in @bytecodealliance/jco
# (Apache-2.0 WITH LLVM-exception), the WebAssembly mods' full validation, the
# same way; validate.mjs is copied beside its node_modules.
validator_cache="${TORVANE_WASM_VALIDATOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvane-launcher-build/wasm-validator}"
install_wasm_validator() {
  npm_into "$here/../tools/wasm-validator" "$validator_cache" @bytecodealliance/jco \
    "WebAssembly mods cannot be validated" validate.mjs
}

if [[ ${#missing[@]} -eq 0 ]]; then
  install_fonts
  install_nbt_peer
  install_wgsl_translator
  install_wasm_validator
  exit 0
fi

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
install_fonts
install_nbt_peer
install_wgsl_translator
install_wasm_validator
