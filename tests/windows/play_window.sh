#!/usr/bin/env bash
# demon.exe's window under Wine, seen from the X server it is drawn on:
# found by its title, its chamber read back from a screenshot and held
# against the block the test replays itself, driven by keys, a whole run
# ended with the library's report boxes and the scoreboard, and its
# screenshots (F12, --screenshot) read back.
# Usage: play_window.sh BIN_DIR WINE_PREFIX WORK_DIR (inside the suite's Xvfb)
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/../../cmake/wine/env.sh" "$2"
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
title="demon play: Maxwell's demon"

fail() {
  echo "FAIL: $*" >&2
  [ -f probe.log ] && sed 's/^/probe: /' probe.log >&2
  exit 1
}
for tool in xdotool xwininfo xwd xwdtopnm; do
  command -v $tool >/dev/null || { echo "SKIPPED: $tool is missing"; exit 0; }
done

probe() { wine "$bin/kordun_play_window_probe.exe" "$@"; }

# The window's X id, once it is shown; 60 s at most.
find_window() {
  timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -1
}

# Holds the chamber of a fresh screenshot against the record's calls, with
# the door drawn at $2; the window paints soon after the keys, so a few
# screenshots are tried.
chamber_matches() {
  local record=$1 door=$2 tries=0
  read -r cx cy cw ch _ _ _ <<<"$(probe client)"
  local wx wy
  wx=$(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left X: *//p')
  wy=$(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left Y: *//p')
  until xwd -silent -id "$id" | xwdtopnm >shot.ppm 2>/dev/null &&
    probe compare shot.ppm $((cx - wx)) $((cy - wy)) "$cw" "$ch" "$record" "$door" >compare.log; do
    tries=$((tries + 1))
    [ $tries -lt 10 ] || { cat compare.log >&2; return 1; }
    sleep 0.5
  done
  cat compare.log
}

# Waits for a file saved by S to hold this many calls.
calls_saved() {
  local file=$1 calls=$2 tries=0
  until [ -f "$file" ] && [ "$(grep -vc '^#' "$file")" -eq "$calls" ]; do
    tries=$((tries + 1))
    [ $tries -lt 40 ] || return 1
    sleep 0.25
  done
}

# ---- a person's run, driven by keys, to its end --------------------------
probe run play --record run.doors >probe.log 2>&1 &
runner=$!
id=$(find_window) || true
[ -n "$id" ] || fail "no window titled \"$title\" appeared"
[ "$(xdotool getwindowname "$id")" = "$title" ] || fail "the window's title is $(xdotool getwindowname "$id")"
read -r _ _ width height _ _ _ <<<"$(probe client)"
echo "the window \"$title\" is up, its client area $width x $height"
xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
sleep 0.3

# Paused at call 0: the layout, the door shut, and no work done.
: >layout.doors
chamber_matches layout.doors 0 || fail "the chamber at call 0 is not the layout"
# Wine names the Linux process behind a window in _NET_WM_PID, and Linux
# counts its time.
idle_under_5_percent() {
  local pid before after share
  pid=$(xdotool getwindowpid "$id")
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep 2
  after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  share=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / hz / 2 * 100 }')
  echo "$1: $share % of a core"
  awk -v s="$share" 'BEGIN { exit !(s < 5) }' || fail "$1 the window used $share % of a core"
}
idle_under_5_percent "paused"

# Five calls with N, one with Space held, one with the mouse button held
# over the chamber, one after Up, saved with S.
read -r _ _ _ _ middle_x middle_y _ <<<"$(probe client)"
xdotool key n n n n n
xdotool keydown space key n keyup space
xdotool mousemove "$middle_x" "$middle_y" mousedown 1 key n mouseup 1
sleep 0.2
xdotool key Up keydown space key n keyup space
xdotool key s
calls_saved run.doors 8 || fail "S did not save eight calls: $(cat run.doors 2>/dev/null)"
[ "$(grep -v '^#' run.doors | tr '\n' ' ')" = "0 0 0 0 0 10 10 11 " ] ||
  fail "N, Space, the mouse and Up made the doors $(grep -v '^#' run.doors | tr '\n' ' ')"
chamber_matches run.doors 0 || fail "the chamber after eight calls is not the replayed block"

# P runs it and P pauses it again; the chamber follows.
xdotool key p
sleep 1
xdotool key p
sleep 0.3
xdotool key s
sleep 0.5
calls=$(grep -vc '^#' run.doors)
[ "$calls" -gt 10 ] || fail "P did not run the calls: $calls"
chamber_matches run.doors 0 || fail "the chamber after P is not the replayed block"

# F12 keeps the window's picture, chamber and all.
xdotool key F12
tries=0
until ls demon-play-*.png >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ $tries -lt 20 ] || fail "F12 saved no screenshot"
  sleep 0.25
done
pngtopnm demon-play-*.png >f12.ppm || fail "F12's screenshot is no PNG"
probe compare f12.ppm 0 0 "$width" "$height" run.doors 0 || fail "F12's screenshot is not the chamber"

# A hands the door to the temperature demon; + to the fastest pace; P goes
# on to the end, where the library's boxes come and go and the scoreboard
# stays.
xdotool key a
for _ in $(seq 20); do xdotool key plus; done
xdotool key p
tries=0
until probe scoreboard >scoreboard.txt 2>/dev/null; do
  tries=$((tries + 1))
  [ $tries -lt 120 ] || fail "no scoreboard after the run"
  sleep 0.5
done
cat scoreboard.txt
grep -q "this run (human, then temperature)" scoreboard.txt || fail "the scoreboard lacks this run"
idle_under_5_percent "with the run over"
for demon in closed open temperature pressure; do
  grep -q " $demon" scoreboard.txt || fail "the scoreboard lacks $demon"
done
calls_saved run.doors 1000 || fail "the whole run was not kept: $(grep -vc '^#' run.doors) calls"
last=$(tail -1 run.doors)
chamber_matches run.doors "$last" || fail "the chamber at the end is not the replayed block"
difference=$(sed -n 's/.*atoms R-L \(-\?[0-9]*\),.*/\1/p' compare.log)

# The boxes had the focus: the keys go to the window again once they are
# gone. R plays again: the scoreboard goes, and the temperature demon, who
# has the door now, plays a whole run of its own to the report again.
xdotool windowfocus "$id" 2>/dev/null || true
sleep 0.3
xdotool key r
sleep 0.3
if probe scoreboard >/dev/null 2>&1; then fail "R left the scoreboard up"; fi
tries=0
until probe scoreboard >scoreboard.txt 2>/dev/null; do
  tries=$((tries + 1))
  [ $tries -lt 120 ] || fail "no scoreboard after the run R started"
  sleep 0.5
done
grep -q "this run (temperature)" scoreboard.txt || fail "the run after R is not the temperature demon's"
head -1 run.doors | grep -q "the door set by temperature:" || fail "the run after R was not kept: $(head -1 run.doors)"
[ "$(grep -vc '^#' run.doors)" -eq 1000 ] || fail "the run after R was not whole"
xdotool windowfocus "$id" 2>/dev/null || true
sleep 0.3
xdotool key Escape
timeout 30 tail --pid=$runner -f /dev/null || fail "Esc did not close the window"
cat probe.log
grep -qx "exit: 0" probe.log || fail "demon.exe play did not end with 0"
[ "$(grep -c '^box: ' probe.log)" -eq 4 ] || fail "the two runs' reports were not two boxes each"
[ "$(grep -cx "box: demon: ВСЕ!" probe.log)" -eq 2 ] || fail "no \"ВСЕ!\" box for each run"
grep -q "^box: demon: Результат: / Разность атомов $difference / Разность температур " probe.log ||
  fail "the report's box does not give the replayed run's $difference atoms"
# The temperature demon's whole run from the layout, as demon run plays it.
grep -qx "box: demon: Результат: / Разность атомов 274 / Разность температур 2586.41886711121 / " probe.log ||
  fail "the run after R did not report the temperature demon's figures"

# ---- --screenshot: the last frame as PNG, without the report -------------
probe run play --policy open --frames 30 --record open.doors --screenshot open.png >probe.log 2>&1
grep -qx "exit: 0" probe.log || fail "demon.exe play --screenshot did not end with 0"
grep -q "^box: " probe.log && fail "demon.exe play --frames 30 showed a report"
[ "$(grep -vc '^#' open.doors)" -eq 30 ] || fail "--frames 30 did not make 30 calls"
pngtopnm open.png >open.ppm || fail "open.png is no PNG"
probe compare open.ppm 0 0 "$width" "$height" open.doors 25 ||
  fail "the screenshot's chamber is not the open door's block after 30 calls"

# ---- demon.exe alone opens the window -----------------------------------
probe run >probe.log 2>&1 &
runner=$!
id=$(find_window) || true
[ -n "$id" ] || fail "demon.exe alone opened no window"
# No smaller than 640 x 600, where the panel can still be read.
probe resize 300 200 || fail "the window could not be resized"
read -r _ _ small_width small_height _ _ _ <<<"$(probe client)"
[ "$small_width" -ge 640 ] && [ "$small_height" -ge 600 ] ||
  fail "the window was made $small_width x $small_height"
xdotool windowfocus "$id"
sleep 0.3
xdotool key Escape
timeout 30 tail --pid=$runner -f /dev/null || fail "Esc did not close the window of demon.exe alone"
grep -qx "exit: 0" probe.log || fail "demon.exe alone did not end with 0 on Esc"
grep -q "^box: " probe.log && fail "demon.exe alone showed a report"
echo "demon.exe's window: found by its title, its chamber the replayed block, driven by keys, its report and scoreboard shown"
