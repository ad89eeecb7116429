#!/usr/bin/env bash
# Unpacks CaDiCaL's Debian source package into build/sources/cadical, where
# the builds without CryptoMiniSat (demon.exe, the page) compile it from
# (cmake/KordunCadical.cmake). Part of the install step: the build itself
# fetches nothing. apt-get source needs a deb-src line; as root, one for
# Debian's own archive is added when none is set up. Exits 1 when the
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
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  cat >/etc/apt/sources.list.d/kordun-debian-src.sources <<LIST
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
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
