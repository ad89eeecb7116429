#!/usr/bin/env bash
# The release stage: builds the packages people install and checks each by
# installing it. Runs after the Windows stage, whose zip it collects.
#  - B_KORDUN.so needs no SDL2 nor X11 at load time; with SDL2 hidden from
#    the loader the report reaches standard error, and with SDL2 and a
#    display (Xvfb) the two boxes appear and are closed with the keyboard;
#  - `cmake --install` into a folder, and the Debian package installed with
#    dpkg (and removed again whatever happens): demon runs from there, and
#    a C host builds against the installed header through pkg-config and
#    through find_package and runs against the installed library; the
#    manual page and the menu entries are installed and valid;
#  - lintian on the Debian package: no error and no warning (the overrides
#    it ships say why); an ldconfig trigger and no maintainer scripts;
#  - the shipped binaries are stripped, their debugging information kept;
#  - the DLL's version resource read back from the file (wrestool), and the
#    zip's stripped demon.exe and DLL run under Wine;
#  - SHA256SUMS of the release files in build/release.
# Needs root (dpkg -i, and a mount namespace to hide SDL2); skipped otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
root=$PWD

if [ "$(id -u)" -ne 0 ] || ! command -v dpkg >/dev/null; then
  echo "The release stage installs a Debian package: run it as root on Debian" >&2
  echo "== release stage SKIPPED =="
  exit 0
fi
kordun_ensure_packages $KORDUN_NATIVE_PACKAGES $KORDUN_RELEASE_PACKAGES

fail() {
  echo "release stage: $*" >&2
  echo "== release stage FAILED =="
  exit 1
}
# Exits with a message unless the text ($1) holds the expected lines ($2).
expect_in() {
  grep -qF -- "$2" <<<"$1" || fail "$3: expected '$2' in:"$'\n'"$1"
}

echo "== release stage =="
version=$(sed -n 's/^project(B_KORDUN VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" \
  --target B_KORDUN demon kordun_manual_page kordun_debian_changelog >/dev/null
native=build/native
# The Debian package's own build, configured for /usr (multiarch library).
cmake --preset deb >/dev/null
cmake --build --preset deb -j "$(nproc)" >/dev/null
deb_build=build/deb
# The web page the packages ship when the web stage has built it.
web_page=$(sed -n 's/^KORDUN_WEB_PAGE:FILEPATH=//p' $native/CMakeCache.txt)
release=build/release
rm -rf "$release"
mkdir -p "$release"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- the library loads no window toolkit ---------------------------------
needed=$(readelf -d $native/library/B_KORDUN.so | grep NEEDED || true)
if grep -Eiq 'SDL|X11|xcb|wayland' <<<"$needed"; then
  fail "B_KORDUN.so needs a window toolkit at load time:"$'\n'"$needed"
fi
echo "B_KORDUN.so needs only:" $(sed 's/.*\[\(.*\)\]/\1/' <<<"$needed")

# ---- stripped files and their debugging information ------------------------
# Installed ELF files: no debugging sections (the -g3 of the fortify check
# included), a debug link to the file kept in the build.
check_stripped() {
  local file=$1 build=$2 sections
  sections=$(readelf -S -W "$file")
  if grep -q '\.debug_\|\.symtab' <<<"$sections"; then
    fail "$file is not stripped"
  fi
  grep -q '\.gnu_debuglink' <<<"$sections" || fail "$file has no debug link"
  local debug=$build/debug/$(basename "$file").debug
  readelf -S -W "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "$debug lacks the debugging information"
}

# ---- a C host against the installed files --------------------------------
# Builds tests/header/minimal_host.c twice, through pkg-config and through
# find_package, and runs both against the installed library; then the
# installed demon, its manual page and its menu entries. Arguments: the
# prefix, its library folder, and how to reach demon.
check_installed() {
  local prefix=$1 libdir=$2 demon=$3
  local out="$work/hosts-$(basename "$prefix")"
  mkdir -p "$out"

  # pkg-config
  local cflags libs library
  cflags=$(pkg-config --cflags B_KORDUN)
  libs=$(pkg-config --libs B_KORDUN)
  library=$(pkg-config --variable=library B_KORDUN)
  [ "$(pkg-config --modversion B_KORDUN)" = "$version" ] || fail "pkg-config gives another version"
  # The path as a host writes it into its source: plain and absolute.
  [ "$library" = "$prefix/$libdir/B_KORDUN.so" ] ||
    fail "pkg-config names $library, not $prefix/$libdir/B_KORDUN.so"
  # shellcheck disable=SC2086
  cc -std=c99 -Wall -Werror $cflags -o "$out/pkg-config-host" tests/header/minimal_host.c $libs ||
    fail "the C host does not build through pkg-config"

  # find_package
  mkdir -p "$out/cmake-host"
  cat >"$out/cmake-host/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(installed_host C)
find_package(B_KORDUN $version REQUIRED)
add_executable(host $root/tests/header/minimal_host.c)
target_link_libraries(host PRIVATE B_KORDUN::Header \${CMAKE_DL_LIBS})
file(GENERATE OUTPUT library-path CONTENT "\$<TARGET_FILE:B_KORDUN::B_KORDUN>")
EOF
  cmake -S "$out/cmake-host" -B "$out/cmake-host/build" >/dev/null ||
    fail "find_package(B_KORDUN) fails"
  cmake --build "$out/cmake-host/build" >/dev/null || fail "the C host does not build through find_package"
  local found
  found=$(cat "$out/cmake-host/build/library-path")
  [ "$(realpath "$found")" = "$(realpath "$prefix/$libdir/B_KORDUN.so")" ] ||
    fail "find_package names $found, not the library under $prefix"

  local host run
  for host in "$out/pkg-config-host" "$out/cmake-host/build/host"; do
    run=$(DISPLAY= WAYLAND_DISPLAY= LC_ALL=C "$host" "$library" 2>&1) || fail "$host failed: $run"
    expect_in "$run" "left 508 atoms at 5.29" "$host"
    expect_in "$run" "Разность атомов -16" "$host"
  done

  # demon finds the library installed beside its own folder.
  [ "$("$demon" --version)" = "demon $version" ] || fail "$demon --version is not 'demon $version'"
  run=$(cd "$work" && DISPLAY= WAYLAND_DISPLAY= LC_ALL=C "$demon" run --policy open --quiet 2>&1) ||
    fail "$demon run failed: $run"
  expect_in "$run" "atom difference (right - left): 26" "$demon run"
  expect_in "$run" "[demon]"$'\n'"ВСЕ!" "$demon run"

  # The manual page is demon's own help: its first line, and each option
  # and command with its description, are in the page.
  local manual="$prefix/share/man/man1/demon.1.gz" page help line
  [ -f "$manual" ] || fail "no manual page at $manual"
  page=$(MANWIDTH=250 LC_ALL=C.UTF-8 man --nh --nj -l -P cat "$manual" 2>/dev/null | tr -s ' ')
  help=$(LC_ALL=C.UTF-8 "$demon" --help |
    sed -n '1p;s/^  \([^ ].*[^ ]\)  \+\([^ ].*\)$/\1\n\2/p' | tr -s ' ')
  [ "$(wc -l <<<"$help")" -ge 9 ] || fail "demon --help lists fewer options and commands than expected:"$'\n'"$help"
  while IFS= read -r line; do expect_in "$page" "$line" "the manual page"; done <<<"$help"
  # The menu entries: valid, their icon installed, what they start there.
  local applications="$prefix/share/applications"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/b-kordun.svg" ] || fail "the menu entries' icon is not installed"
  desktop-file-validate "$applications/b-kordun.desktop" || fail "b-kordun.desktop is not valid"
  grep -qx "Exec=demon play" "$applications/b-kordun.desktop" || fail "b-kordun.desktop does not start demon play"
  if [ -f "$web_page" ]; then
    desktop-file-validate "$applications/b-kordun-page.desktop" || fail "b-kordun-page.desktop is not valid"
    local opened
    opened=$(sed -n 's/^Exec=sensible-browser //p' "$applications/b-kordun-page.desktop")
    [ "$opened" = "$prefix/share/b-kordun/demon.html" ] && [ -f "$opened" ] ||
      fail "b-kordun-page.desktop opens '$opened', not the installed page"
  fi
  echo "installed under $prefix: demon runs, the C host builds through pkg-config and find_package," \
    "man demon and the menu entries are in place"
}

# ---- cmake --install into a folder of one's own ---------------------------
staged="$work/prefix"
cmake --install $native --prefix "$staged" >/dev/null
staged_libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' $native/CMakeCache.txt)
check_stripped "$staged/$staged_libdir/B_KORDUN.so" $native
check_stripped "$staged/bin/demon" $native
# The fortify check's -g3 macros stay with the build's debugging information.
readelf -S -W $native/debug/B_KORDUN.so.debug 2>/dev/null | grep -q '\.debug_macro' ||
  fail "the library's debugging information lacks the fortify check's macros"
for file in include/B_KORDUN.h share/doc/b-kordun/README.md share/doc/b-kordun/CHANGELOG.md \
  share/doc/b-kordun/docs/host.md share/doc/b-kordun/copyright share/doc/b-kordun/changelog.gz \
  "$staged_libdir/pkgconfig/B_KORDUN.pc" "$staged_libdir/cmake/B_KORDUN/B_KORDUNConfig.cmake"; do
  [ -f "$staged/$file" ] || fail "cmake --install did not install $file"
done
PKG_CONFIG_PATH="$staged/$staged_libdir/pkgconfig" CMAKE_PREFIX_PATH="$staged" \
  check_installed "$staged" "$staged_libdir" "$staged/bin/demon"

# ---- the Debian package ----------------------------------------------------
(cd $deb_build && rm -f b-kordun_*.deb && cpack -G DEB >/dev/null)
deb=$(ls $deb_build/b-kordun_"$version"_*.deb)
# The building machine's multiarch folder, /usr/lib/<triplet>.
multiarch=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' $deb_build/CMakeCache.txt)
[[ "$multiarch" == lib/*-linux-gnu* ]] || fail "the deb build's library folder is $multiarch, not lib/<triplet>"
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/demon ./usr/$multiarch/B_KORDUN.so ./usr/include/B_KORDUN.h \
  ./usr/share/doc/b-kordun/README.md ./usr/share/doc/b-kordun/CHANGELOG.md \
  ./usr/share/doc/b-kordun/copyright ./usr/share/doc/b-kordun/changelog.gz \
  ./usr/share/man/man1/demon.1.gz ./usr/share/applications/b-kordun.desktop \
  ./usr/share/lintian/overrides/b-kordun ./usr/share/doc/b-kordun/examples/README.md \
  ./usr/share/doc/b-kordun/examples/c/host.c ./usr/share/doc/b-kordun/examples/pascal/host.pas \
  ./usr/$multiarch/pkgconfig/B_KORDUN.pc ./usr/$multiarch/cmake/B_KORDUN/B_KORDUNConfig.cmake; do
  grep -q " $file\$" <<<"$contents" || fail "$deb lacks $file"
done
# Debian's standards, as lintian reads them: no error, no warning.
# (--show-overrides would count the overridden hints as failures.)
lint=$(lintian --fail-on error,warning --pedantic "$deb" 2>&1) ||
  fail "lintian finds errors or warnings in $deb:"$'\n'"$lint"
lint=$(grep -v "root privileges" <<<"$lint" || true)
echo "lintian on $(basename "$deb"): no error, no warning${lint:+; it says:}"
[ -z "$lint" ] || echo "$lint"
# The library's folder is ldconfig's through a trigger, not maintainer scripts.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar t)
if grep -Eq 'postinst|postrm|preinst|prerm' <<<"$control"; then
  fail "$deb has maintainer scripts:"$'\n'"$control"
fi
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar xO ./triggers)" = "activate-noawait ldconfig" ] ||
  fail "$deb has no ldconfig trigger"
expect_in "$(dpkg-deb -f "$deb" Recommends)" "fonts-dejavu-core" "the package's Recommends"
# The changelog is CHANGELOG.md's, newest version first, as Debian parses it.
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar xO ./usr/share/doc/b-kordun/changelog.gz | gunzip |
  dpkg-parsechangelog -l - -S Version 2>&1) || fail "the package's changelog does not parse: $changelog"
[ "$changelog" = "$version" ] || fail "the package's changelog starts at $changelog, not $version"
if [ -f "$web_page" ]; then
  grep -q " ./usr/share/b-kordun/demon.html\$" <<<"$contents" || fail "$deb lacks demon.html"
fi
depends=$(dpkg-deb -f "$deb" Depends)
expect_in "$depends" "libc6" "the package's dependencies (dpkg-shlibdeps)"
echo "$(basename "$deb"): depends on $depends"

if dpkg-query -W -f='${Status}' b-kordun 2>/dev/null | grep -q "install ok installed"; then
  fail "b-kordun is installed already; remove it first (dpkg -r b-kordun)"
fi
trap 'dpkg --purge b-kordun >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb failed"
[ "$(command -v demon)" = /usr/bin/demon ] || fail "demon is not on the PATH from the package"
check_stripped /usr/$multiarch/B_KORDUN.so $deb_build
check_stripped /usr/bin/demon $deb_build
check_installed /usr "$multiarch" demon
[ "$(man -w demon)" = /usr/share/man/man1/demon.1.gz ] || fail "man demon finds $(man -w demon 2>&1), not the package's page"
# A host finds the installed library by its bare name, as dlopen looks for
# it in the system's folders. (ldconfig caches only lib*.so names, so the
# trigger is for Debian's rule rather than for this name.)
bare=$(DISPLAY= WAYLAND_DISPLAY= LC_ALL=C "$work/hosts-usr/pkg-config-host" B_KORDUN.so 2>&1) ||
  fail "a host cannot load the installed library as B_KORDUN.so: $bare"
expect_in "$bare" "left 508 atoms at 5.29" "a host loading B_KORDUN.so by name"

# ---- the report's window, from the installed library ----------------------
# Under a virtual X server: SDL2 hidden from the loader (a mount namespace
# puts an empty file over it) gives the report on standard error; SDL2
# present shows two boxes captioned with the host's name, closed here with
# Return, and nothing on standard error.
host="$work/hosts-usr/pkg-config-host"
installed_library=/usr/$multiarch/B_KORDUN.so
sdl=$(ldconfig -p | sed -n 's/^\s*libSDL2-2.0.so.0 (libc6,x86-64) => //p' | head -n 1)
[ -n "$sdl" ] || fail "libSDL2-2.0.so.0 is not installed (libsdl2-2.0-0)"
# With the real SDL2, displays that cannot show a box give the report on
# standard error instead of a box nobody sees.
for display in "DISPLAY=:kordun-unreachable" "WAYLAND_DISPLAY=wayland-kordun-unreachable"; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$display" "$host" "$installed_library" 2>&1) ||
    fail "the host failed with $display: $out"
  expect_in "$out" "[pkg-config-host]"$'\n'"ВСЕ!" "the report with $display"
  echo "$display: the report is on standard error"
done
export host sdl work installed_library
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -u
  status=0
  out=$(unshare -m sh -c "mount --bind /dev/null \"$sdl\" && exec \"$host\" \"$installed_library\"" 2>&1) ||
    { echo "the host failed with SDL2 hidden: $out"; status=1; }
  case "$out" in
    *"[pkg-config-host]"*"ВСЕ!"*"Разность атомов -16"*) echo "SDL2 hidden: the report is on standard error" ;;
    *) echo "SDL2 hidden: no report on standard error: $out"; status=1 ;;
  esac

  # xdotool cannot match the UTF-8 window names SDL sets; xwininfo lists
  # them. Return goes to the window under the pointer (there is no window
  # manager to give focus). Each box is a new window, which may reuse the
  # last one'"'"'s id: a key is pressed whenever a box is up, until the host ends.
  "$host" "$installed_library" >"$work/box.out" 2>"$work/box.err" &
  pid=$!
  presses=0
  for try in $(seq 600); do
    kill -0 $pid 2>/dev/null || break
    window=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"pkg-config-host\": .*/\1/p" | head -n 1)
    if [ -n "$window" ]; then
      sleep 0.3
      xdotool mousemove --window "$window" 20 20 key Return 2>/dev/null && presses=$((presses + 1))
    fi
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then echo "the boxes were not closed"; kill $pid; status=1; fi
  wait $pid || { echo "the host failed with the boxes"; status=1; }
  # One press per box, more if a box was not ready for its key.
  if [ "$presses" -lt 2 ]; then echo "$presses box(es) appeared, not 2"; status=1; fi
  echo "SDL2 present: the boxes appeared and were closed ($presses key presses)"
  if [ -s "$work/box.err" ]; then
    echo "the boxes fell back to standard error: $(cat "$work/box.err")"; status=1
  fi
  exit $status' || fail "the report's window"

# ---- removing the package ------------------------------------------------
dpkg --purge b-kordun >/dev/null || fail "dpkg --purge b-kordun failed"
if "$work/hosts-usr/pkg-config-host" B_KORDUN.so >/dev/null 2>&1; then
  fail "a host still loads B_KORDUN.so after purging"
fi
for file in /usr/bin/demon "/usr/$multiarch/B_KORDUN.so" /usr/share/doc/b-kordun /usr/share/man/man1/demon.1.gz \
  /usr/share/applications/b-kordun.desktop; do
  [ ! -e "$file" ] || fail "$file is left after purging"
done
echo "purged: nothing of the package is left, and B_KORDUN.so no longer loads by name"

# ---- the Windows zip and its version resource -----------------------------
zip=$(ls build/win32/B_KORDUN-"$version"-win32.zip 2>/dev/null || true)
if [ -n "$zip" ]; then
  mkdir -p "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$root/$zip")
  dll=$(find "$work/zip" -name B_KORDUN.dll)
  resource=$(wrestool -x --raw -t 16 "$dll" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n' | grep -av '^$')
  for pair in "FileVersion"$'\n'"$version" "ProductVersion"$'\n'"$version" \
    "OriginalFilename"$'\n'"B_KORDUN.dll" "ProductName"$'\n'"B_KORDUN"; do
    expect_in "$resource" "$pair" "the DLL's version resource"
  done
  IFS=. read -r major minor patch <<<"$version"
  # VS_FIXEDFILEINFO: the signature, then the structure's version, then
  # the file version as two words, most significant first.
  fixed=$(wrestool -x --raw -t 16 "$dll" | od -A n -t x4 -j 40 -N 16 | tr -s ' ')
  expected=$(printf ' feef04bd 00010000 %04x%04x %04x0000' "$major" "$minor" "$patch")
  [ "$fixed" = "$expected" ] || fail "the DLL's fixed file version is '$fixed', not '$expected'"
  # Stripped, and the stripping kept what a loader and a host need.
  for shipped in "$dll" "$(find "$work/zip" -name demon.exe)"; do
    if i686-w64-mingw32-objdump -h "$shipped" | grep -q '\.debug_'; then fail "$shipped is not stripped"; fi
    headers=$(i686-w64-mingw32-objdump -p "$shipped")
    for flag in DYNAMIC_BASE NX_COMPAT; do expect_in "$headers" "$flag" "the zip's $(basename "$shipped")"; done
  done
  for export in "] M_RAB" "] M_BEGIN" "] STRUK"; do expect_in "$(i686-w64-mingw32-objdump -p "$dll")" "$export" "the zip's DLL exports"; done
  # The stripped files still run: demon.exe with the zip's DLL beside it, in
  # the Windows stage's Wine prefix (no report, so no window waits).
  prefix=build/win32/wine-prefix
  if [ -f "$prefix/.kordun-ready" ]; then
    exe=$(find "$work/zip" -name demon.exe)
    run=$(xvfb-run -a bash -c '. cmake/wine/env.sh "$0"; wine "$1" run --policy open --quiet --no-report
                                status=$?; wineserver -w; exit $status' "$prefix" "$exe" 2>&1) ||
      fail "the zip's demon.exe failed under Wine: $run"
    expect_in "$run" "atom difference (right - left): 26" "the zip's demon.exe under Wine"
    # And its window: 30 calls of the open door, the last frame as PNG.
    run=$(xvfb-run -a bash -c '. cmake/wine/env.sh "$0"; wine "$1" play --policy open --frames 30 --screenshot "$2"
                                status=$?; wineserver -w; exit $status' "$prefix" "$exe" "$work/play.png" 2>&1) ||
      fail "the zip's demon.exe play failed under Wine: $run"
    [ "$(head -c 8 "$work/play.png" | od -A n -t x1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
      fail "the zip's demon.exe play wrote no PNG"
    echo "the zip's stripped demon.exe and B_KORDUN.dll run a whole run under Wine, and its window"
  fi
  echo "$(basename "$zip"): B_KORDUN.dll $version, version resource read back"
  cp "$zip" "$release/"
else
  echo "no Windows zip in build/win32 (the Windows stage makes it): not released"
fi

# ---- the release files and their checksums --------------------------------
cp "$deb" "$release/"
[ -f "$web_page" ] && cp "$web_page" "$release/demon.html"
(cd "$release" && sha256sum -- * >SHA256SUMS && sha256sum --quiet -c SHA256SUMS) ||
  fail "SHA256SUMS does not check"
echo "== release stage passed; $release:"
(cd "$release" && cat SHA256SUMS)
