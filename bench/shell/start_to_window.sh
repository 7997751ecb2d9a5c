#!/usr/bin/env bash
# Time from starting a program to its first mapped window, under a private Xvfb with openbox,
# as a user starting it from the desktop would see it. With several programs the runs alternate
# between them, so that a busy machine weighs on each alike; prints the median and range of each.
#   bench/shell/start_to_window.sh RUNS PROGRAM [PROGRAM...]
set -euo pipefail
runs=$1; shift
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

one_run() {
  local start end pid
  start=$(date +%s%N)
  "$1" >/dev/null 2>&1 &
  pid=$!
  # xdotool --sync polls only twice a second: ask in a tight loop instead.
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
}

declare -A times
for _ in $(seq "$runs"); do
  for program in "$@"; do times[$program]+="$(one_run "$program") "; done
done
for program in "$@"; do
  printf '%s\n' ${times[$program]} | sort -n |
    awk -v p="$program" '{a[NR]=$1} END {printf "%s: median %d ms, range %d-%d ms over %d runs\n", p, a[int((NR+1)/2)], a[1], a[NR], NR}'
done
