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
fonts_cache="${TORVANE_FONT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvane-launcher-build/fonts}"
install_fonts() {
  local lock="$here/../assets/fonts/package-lock.json"
  command -v npm >/dev/null || { echo "setup: npm is missing; the window builds without its fonts" >&2; return 0; }
  if [[ -d "$fonts_cache/node_modules/@fontsource" ]] && cmp -s "$lock" "$fonts_cache/package-lock.json"; then return 0; fi
  mkdir -p "$fonts_cache"
  cp "$here/../assets/fonts/package.json" "$lock" "$fonts_cache/"
  (cd "$fonts_cache" && npm ci --ignore-scripts --no-audit --no-fund --silent)
}
# prismarine-nbt, the NBT benchmark's peer under Node, the same way; without it
# the benchmark leaves the peer out.
nbt_peer_cache="${TORVANE_NBT_PEER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvane-launcher-build/nbt-peer}"
install_nbt_peer() {
  local lock="$here/../bench/world/nbt-peer/package-lock.json"
  command -v npm >/dev/null || { echo "setup: npm is missing; the NBT benchmark runs without its Node peer" >&2; return 0; }
  if [[ -d "$nbt_peer_cache/node_modules/prismarine-nbt" ]] && cmp -s "$lock" "$nbt_peer_cache/package-lock.json"; then return 0; fi
  mkdir -p "$nbt_peer_cache"
  cp "$here/../bench/world/nbt-peer/package.json" "$lock" "$nbt_peer_cache/"
  (cd "$nbt_peer_cache" && npm ci --ignore-scripts --no-audit --no-fund --silent) ||
    echo "setup: prismarine-nbt could not be installed; the NBT benchmark runs without its Node peer" >&2
}
# naga's WebAssembly build (MIT), the shader pack check's WGSL translator, the
# same way; the translator script is copied beside its node_modules, so the
# cache folder is the whole translator.
translator_cache="${TORVANE_SHADER_TRANSLATOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvane-launcher-build/wgsl-translator}"
install_wgsl_translator() {
  local source="$here/../tools/wgsl-translator"
  command -v npm >/dev/null || { echo "setup: npm is missing; shader packs cannot be checked" >&2; return 0; }
  if [[ -d "$translator_cache/node_modules/wgsl-wasm-transpiler-bundler" ]] &&
    cmp -s "$source/package-lock.json" "$translator_cache/package-lock.json"; then
    cp "$source/translate.mjs" "$translator_cache/"
    return 0
  fi
  mkdir -p "$translator_cache"
  cp "$source/package.json" "$source/package-lock.json" "$source/translate.mjs" "$translator_cache/"
  (cd "$translator_cache" && npm ci --ignore-scripts --no-audit --no-fund --silent)
}

# The component tools' WebAssembly build in @bytecodealliance/jco
# (Apache-2.0 WITH LLVM-exception), the WebAssembly mods' full validation, the
# same way; validate.mjs is copied beside its node_modules.
validator_cache="${TORVANE_WASM_VALIDATOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvane-launcher-build/wasm-validator}"
install_wasm_validator() {
  local source="$here/../tools/wasm-validator"
  command -v npm >/dev/null || { echo "setup: npm is missing; WebAssembly mods cannot be validated" >&2; return 0; }
  if [[ -d "$validator_cache/node_modules/@bytecodealliance/jco" ]] &&
    cmp -s "$source/package-lock.json" "$validator_cache/package-lock.json"; then
    cp "$source/validate.mjs" "$validator_cache/"
    return 0
  fi
  mkdir -p "$validator_cache"
  cp "$source/package.json" "$source/package-lock.json" "$source/validate.mjs" "$validator_cache/"
  (cd "$validator_cache" && npm ci --ignore-scripts --no-audit --no-fund --silent)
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
