#!/usr/bin/env bash
# Packs Debian's Rust (rustc-web, cargo-web, libstd-rust-web-dev and the
# compiler driver's library package) into the three archives of the Rust
# distribution's layout, as the pinned release would ship them, so tests
# install and run a real toolchain from the fake distribution server.
# Usage: pack.sh OUT_DIR VERSION TRIPLE
set -euo pipefail
out=$1 version=$2 triple=$3

files_of() { dpkg -L "$1" | while read -r f; do [[ -f $f && ! -L $f ]] && echo "$f"; done; }
driver_package=$(dpkg-query -W -f='${Depends},' rustc-web libstd-rust-web-dev | tr ',' '\n' | sed -n 's/^ *\(libstd-rust-web-[0-9][0-9.]*\).*/\1/p' | head -1)
[[ -n $driver_package ]] || { echo "pack.sh: rustc-web names no compiler library package" >&2; exit 1; }

mkdir -p "$(dirname "$out")"
work=$(mktemp -d "${out}.work.XXXXXX")
trap 'rm -rf "$work"' EXIT

# component(name, folder) writes the top files and the component's manifest.
component() {
  local top="$work/$1-$version-$triple"
  mkdir -p "$top/$2"
  printf '%s\n' "$2" >"$top/components"
  printf '3\n' >"$top/rust-installer-version"
  printf '%s\n' "$version" >"$top/version"
  printf '#!/bin/sh\necho "Use the launcher to install this toolchain." >&2\nexit 1\n' >"$top/install.sh"
  chmod 0755 "$top/install.sh"
}
manifest() { (cd "$1" && find . -type f ! -name manifest.in | sed 's|^\./|file:|' | sort >manifest.in); }

rustc_dir="$work/rustc-$version-$triple/rustc"
component rustc rustc
mkdir -p "$rustc_dir/bin" "$rustc_dir/lib"
install -m 0755 /usr/bin/rustc "$rustc_dir/bin/rustc"
while read -r f; do
  case $f in */librustc_driver-*.so) install -m 0644 "$f" "$rustc_dir/lib/" ;; esac
done < <(files_of "$driver_package")
ls "$rustc_dir"/lib/librustc_driver-*.so >/dev/null
# The driver is found beside the unpacked compiler, not in the system's folders;
# the compiler then takes its standard library from the same folder.
patchelf --set-rpath '$ORIGIN/../lib' "$rustc_dir/bin/rustc"
manifest "$rustc_dir"

cargo_dir="$work/cargo-$version-$triple/cargo"
component cargo cargo
mkdir -p "$cargo_dir/bin"
install -m 0755 /usr/bin/cargo "$cargo_dir/bin/cargo"
manifest "$cargo_dir"

std_dir="$work/rust-std-$version-$triple/rust-std-$triple"
component rust-std "rust-std-$triple"
mkdir -p "$std_dir/lib/rustlib/$triple/lib"
while read -r f; do
  case $f in "/usr/lib/rustlib/$triple/lib/"*) install -m 0644 "$f" "$std_dir/lib/rustlib/$triple/lib/" ;; esac
done < <(files_of libstd-rust-web-dev)
manifest "$std_dir"

mkdir -p "$out"
for name in rustc cargo rust-std; do
  archive="$name-$version-$triple.tar.gz"
  # Fixed owners and times: the same packages give the same bytes.
  tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf - "$name-$version-$triple" |
    gzip -n -1 >"$work/$archive"
  mv "$work/$archive" "$out/$archive"
done
