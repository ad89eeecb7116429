# Debian packages each part of the build needs, and a helper that installs
# the missing ones when run as root (and names them otherwise).
# Sourced by ./run and ./test.

# What ./run needs to build demon and play: the compiler, SDL2 (the window;
# the library opens SDL2's run-time for its message boxes), demon's command line (CLI11) and JSON summaries,
# the window (Dear ImGui, stb_image_write for screenshots), and the message
# catalogs' build (gettext's msgfmt checks and compiles po/, python3 turns
# them into the C++ table).
KORDUN_CATALOG_PACKAGES="gettext python3"
KORDUN_RUN_PACKAGES="cmake g++ make pkg-config libsdl2-dev libcli11-dev nlohmann-json3-dev
  libimgui-dev libstb-dev $KORDUN_CATALOG_PACKAGES"
# The window's Russian text (a font with Cyrillic, read at run time).
KORDUN_PLAY_PACKAGES="fonts-dejavu-core"
KORDUN_RUN_PACKAGES="$KORDUN_RUN_PACKAGES $KORDUN_PLAY_PACKAGES"
# The planning demon's exact solver, CryptoMiniSat (without it the planner
# anneals only and proves an optimum only by reaching its bound).
KORDUN_PLANNER_PACKAGES="libcryptominisat5-dev"
KORDUN_RUN_PACKAGES="$KORDUN_RUN_PACKAGES $KORDUN_PLANNER_PACKAGES"
# What ./test adds for the native suite: GoogleTest, nm and readelf, the
# Russian locale's definition, xmllint for the SVG, a virtual X server whose
# message boxes need the base fonts, and Google Benchmark for the benchmarks
# (built and smoke-run by the native preset).
KORDUN_TEST_PACKAGES="binutils libgtest-dev locales libxml2-utils xvfb xauth xfonts-base
  libbenchmark-dev"
# Only for the window's tests: xdotool presses its keys and moves the mouse
# as a person does, xwininfo (x11-utils) finds the library's report boxes.
KORDUN_PLAY_TEST_PACKAGES="xdotool x11-utils"
KORDUN_TEST_PACKAGES="$KORDUN_TEST_PACKAGES $KORDUN_PLAY_TEST_PACKAGES"
KORDUN_NATIVE_PACKAGES="$KORDUN_RUN_PACKAGES $KORDUN_TEST_PACKAGES"
# The Windows suite: the cross compiler (posix thread model), GoogleTest's
# sources to cross-build, 32-bit Wine under a virtual X server, and the
# header-only libraries demon.exe is built with. wine32
# needs the i386 architecture (kordun_ensure_i386).
KORDUN_WINDOWS_PACKAGES="cmake make mingw-w64 g++-mingw-w64-i686 g++-mingw-w64-i686-posix
  binutils-mingw-w64-i686 googletest wine wine32:i386 xvfb xauth libcli11-dev nlohmann-json3-dev
  xdotool x11-utils x11-apps netpbm $KORDUN_CATALOG_PACKAGES"
# The SAT solver of the builds without CryptoMiniSat (demon.exe, the page):
# CaDiCaL's Debian source package, which scripts/solver-sources.sh fetches
# with apt-get source and unpacks with dpkg-source (dpkg-dev).
KORDUN_SOLVER_SOURCE_PACKAGE="cadical"
KORDUN_SOLVER_PACKAGES="dpkg-dev"
KORDUN_WINDOWS_PACKAGES="$KORDUN_WINDOWS_PACKAGES $KORDUN_SOLVER_PACKAGES"
# The reliability stages of ./test: memcheck, and the fuzzer (clang with
# libFuzzer's run-time, which -fsanitize=fuzzer links, and llvm-symbolizer,
# without which clang's sanitizers report functions by address alone and
# suppressions by name cannot match).
KORDUN_MEMCHECK_PACKAGES="valgrind"
KORDUN_FUZZ_PACKAGES="clang libclang-rt-14-dev llvm"
# The web stage: emscripten for the module, binaryen's validator for the
# tests' check of the module without vectors, node for the page's build
# (esbuild) and tests (puppeteer-core, from package-lock.json), and the
# browser the tests drive. npm comes with some builds of nodejs and clashes
# with Debian's own npm package there, so it is asked for only where the
# command is missing (KORDUN_WEB_NPM_PACKAGE).
KORDUN_WEB_PACKAGES="emscripten binaryen nodejs chromium $KORDUN_CATALOG_PACKAGES"
KORDUN_WEB_NPM_PACKAGE="npm"
# The examples stage: the host authors' examples in Free Pascal (Debian's
# compiler and its run-time units, without the rest of the fpc suite) and
# Python (ctypes), and node for the JavaScript one; C comes with the
# native list.
KORDUN_EXAMPLES_PACKAGES="fp-compiler python3 nodejs"
# The release stage: dpkg-shlibdeps (the Debian package's dependencies),
# xwininfo and xdotool to find and close the report's boxes under Xvfb
# (x11-utils, xdotool), wrestool to read the DLL's version resource,
# help2man for demon's manual page and man to read it back, lintian for
# Debian's standards, and desktop-file-validate for the menu entries.
KORDUN_RELEASE_PACKAGES="dpkg-dev xdotool x11-utils icoutils xvfb xauth xfonts-base
  help2man man-db lintian desktop-file-utils"

# Prints the packages of the given list that are not installed.
kordun_missing_packages() {
  local missing=""
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing="$missing $package"
  done
  echo "$missing"
}

# Installs the missing packages as root; returns 1 when some are missing and
# cannot be installed here.
kordun_ensure_packages() {
  local missing
  missing=$(kordun_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    echo "Installing:$missing" >&2
    apt-get update -q >/dev/null &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >/dev/null
    return
  fi
  echo "Missing Debian packages:$missing (install them with apt-get as root)" >&2
  return 1
}

# Adds the i386 architecture that wine32 comes from, as root, when missing.
kordun_ensure_i386() {
  dpkg --print-foreign-architectures | grep -qx i386 && return 0
  [ "$(id -u)" -eq 0 ] || return 0
  echo "Adding the i386 architecture" >&2
  dpkg --add-architecture i386
}
