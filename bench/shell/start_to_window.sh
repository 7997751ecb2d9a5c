#!/usr/bin/env bash
# Time from starting a program to its first mapped window, under a private Xvfb with openbox,
# as a user starting it from the desktop would see it. Prints one line per run and the median.
#   bench/shell/start_to_window.sh PROGRAM [RUNS] [ARGS...]
set -euo pipefail
program=$1; runs=${2:-20}; shift $(( $# >= 2 ? 2 : 1 ))
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
times=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  "$program" "$@" >/dev/null 2>&1 &
  pid=$!
  # xdotool --sync polls only twice a second: ask in a tight loop instead.
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  ms=$(( (end - start) / 1000000 ))
  times+=("$ms")
  echo "run $i: $ms ms"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "median %d ms, range %d-%d ms over %d runs\n", a[int((NR+1)/2)], a[1], a[NR], NR}'
