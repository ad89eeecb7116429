# The environment every Wine process of one build tree runs in. Sourced with
# the prefix as $1; Wine wants it as an absolute path.
case "$1" in
/*) WINEPREFIX="$1" ;;
*) WINEPREFIX="$(pwd)/$1" ;;
esac
export WINEPREFIX
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko installer dialog may wait for a click that never comes.
export WINEDLLOVERRIDES="mscoree,mshtml="
