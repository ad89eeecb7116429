#!/usr/bin/env bash
# Unpacks CaDiCaL's Debian source package into build/sources/cadical, where
# the builds without CryptoMiniSat (demon.exe, the page) compile it from
# (cmake/KordunCadical.cmake). Part of the install step: the build itself
# fetches nothing. apt-get source needs a deb-src line; as root, one for
# each archive the machine already installs from is added when none is set up. Exits 1 when the
# sources cannot be had here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

destination="$PWD/build/sources/cadical"
[ -f "$destination/src/cadical.hpp" ] && exit 0
kordun_ensure_packages $KORDUN_SOLVER_PACKAGES

if ! apt-get source --print-uris "$KORDUN_SOLVER_SOURCE_PACKAGE" 2>/dev/null | grep -q '\.dsc'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt-get source $KORDUN_SOLVER_SOURCE_PACKAGE needs a deb-src line (add one as root)" >&2
    exit 1
  fi
  echo "Adding Debian's source archive for apt-get source" >&2
  # The same archives the machine installs from, as source archives.
  {
    for list in /etc/apt/sources.list.d/*.sources; do
      [ "$list" = /etc/apt/sources.list.d/kordun-debian-src.sources ] && continue
      [ -f "$list" ] && sed -n '/^Types:.*\bdeb\b/,/^$/p' "$list" | sed 's/^Types:.*/Types: deb-src/'
      echo
    done
  } >/etc/apt/sources.list.d/kordun-debian-src.sources
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/kordun-debian-src.list
  fi
  apt-get update -q >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# apt's sandbox user writes the downloads.
chmod 755 "$work"
if ! (cd "$work" && apt-get source -q "$KORDUN_SOLVER_SOURCE_PACKAGE" >"$work/log" 2>&1); then
  cat "$work/log" >&2
  exit 1
fi
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$KORDUN_SOLVER_SOURCE_PACKAGE-*")
mkdir -p "$(dirname "$destination")"
rm -rf "$destination"
mv "$unpacked" "$destination"
echo "CaDiCaL's sources: $destination" >&2
