#!/usr/bin/env bash
# Makes docs/animation.gif from the real program: build/sandbox on a private Xvfb screen, sprayed
# with circles and boxes from the keyboard, then a big ball grabbed, swung and thrown with the
# mouse, all through xdotool; the window is recorded with xwd and the frames are put together
# with ImageMagick, each shown as long as it really lasted.
#   scripts/animation.sh [--use-display] [OUT.gif]    (OUT from the top of the tree)
# It never draws on your own screen: --use-display is the only way to run it on $DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/capture-common.sh
source scripts/capture-common.sh
capture_setup animation "$0" "$@"
out=${capture_args[0]:-docs/animation.gif}
[ -d build ] || capture_fail "no build/ yet; run make build first"
cmake --build build --target sandbox >/dev/null
capture_start build/sandbox

# The status's frame rate is measured over the last two seconds: the first picture waits for two
# seconds of frames, so that it reads what the program keeps to.
sleep 2

# Grabs the window with xwd, up to 20 times a second, and nothing else while the program runs, so
# that the recording takes as little of the machine from it as it can; the grabs are scaled down
# afterwards. The times file holds when each grab started, in nanoseconds.
record() {
  local i=0 started rest
  while [ -d "$work" ] && [ ! -e "$work/stop" ]; do
    started=$(date +%s%N)
    echo "$started" >>"$work/times"
    xwd -id "$wid" -silent >"$work/grab$i.xwd"
    i=$((i + 1))
    rest=$((50000000 - ($(date +%s%N) - started)))
    if ((rest > 0)); then sleep "0.$(printf '%09d' "$rest")"; fi
  done
}
record &
recorder=$!

move() { xdotool mousemove --window "$wid" "$1" "$2"; }

sleep 0.3
# Spraying: circles and boxes along the bottom, left to right; they rise to the top wall.
for x in $(seq 80 50 1200); do
  move "$x" 650
  xdotool key --window "$wid" c b
done
sleep 0.6
# Grabbing: a press makes a big bouncy ball under the cursor, which hangs from it and is swung.
move 640 560
xdotool mousedown 1
for p in "600 580" "540 600" "480 620" "420 630" "360 630" "320 620"; do
  # shellcheck disable=SC2086  # the pair is meant to split into x and y
  move $p
  sleep 0.06
done
sleep 0.2
# The throw: a quick sweep up and to the right, let go on the way, into the pile at the top.
for p in "420 580" "560 500" "720 400" "880 300"; do
  # shellcheck disable=SC2086
  move $p
  sleep 0.02
done
xdotool mouseup 1
sleep 1.4

touch "$work/stop"
wait "$recorder"
capture_finish
n=$(find "$work" -name 'grab*.xwd' | wc -l)
for ((i = 0; i < n; i++)); do
  printf -v name '%s/frame%04d.miff' "$work" "$i"
  convert "$work/grab$i.xwd" -resize 640x "$name" && rm -f "$work/grab$i.xwd"
done

# Each frame lasts until the next grab started; the last one a second, before the loop restarts.
mapfile -t times <"$work/times"
frames=()
for ((i = 0; i < n; i++)); do
  if ((i + 1 < ${#times[@]})); then
    delay=$(((times[i + 1] - times[i]) / 10000000))
  else
    delay=100
  fi
  printf -v name '%s/frame%04d.miff' "$work" "$i"
  frames+=(-delay "$((delay < 2 ? 2 : delay))" "$name")
done
mkdir -p "$(dirname "$out")"
convert "${frames[@]}" -loop 0 -layers Optimize "$out"
echo "animation: wrote $out ($n frames, $(du -k "$out" | cut -f1) kB)"
