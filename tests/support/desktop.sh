# The real programs on a real X server with a window manager, as a user has them: a private
# Xvfb with openbox, windows found by their caption, keys typed with xdotool, the screen taken
# with ImageMagick's import. Sourced by the desktop tests:
#   source tests/support/desktop.sh; desktop_start; trap desktop_stop EXIT
desktop_pids=()

# The programs first, the X server last.
desktop_stop() {
  local i
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do kill "${desktop_pids[i]}" 2>/dev/null || true; done
}

desktop_start() {
  local tool fd number
  for tool in Xvfb openbox xdotool import /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; return 1; }
  done
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  desktop_pids+=($!)
  read -r -t 10 number <&"$fd"
  export DISPLAY=:$number
  export QT_QPA_PLATFORM=xcb
  openbox >/dev/null 2>&1 &
  desktop_pids+=($!)
  # openbox owns the screen when it has set its supporting window.
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && return 0
    sleep 0.1
  done
  echo "openbox did not start" >&2
  return 1
}

# A run's session: a scratch directory $work and the desktop, both gone when the script ends.
desktop_session() {
  work=$(mktemp -d)
  trap 'desktop_stop; rm -rf "$work"' EXIT
  desktop_start
}

# The first visible window whose caption matches the pattern, waited for up to 10 s (or $2
# tenths of a second); nothing and status 1 when none came.
desktop_window() {
  local window tries=${2:-50}
  for _ in $(seq "$tries"); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.2
  done
  return 1
}

# Waits until no visible window's caption matches the pattern any more.
desktop_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  echo "window '$1' still shown" >&2
  return 1
}

# Keys typed into the active window, a short pause after each for the program to take it.
desktop_keys() {
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.3
  done
}

desktop_type() {
  xdotool type --delay 60 "$1"
  sleep 0.3
}

desktop_shot() {
  mkdir -p "$(dirname "$1")"
  import -window root "$1"
}

# Waits until the file holds at least N (default 1) lines with the text: a transcript that
# tells that a form was shown, a box answered, the run ended.
desktop_wait_line() {
  local file=$1 text=$2 count=${3:-1}
  for _ in $(seq 50); do
    [ "$(grep -cF -- "$text" "$file" 2>/dev/null || true)" -ge "$count" ] && return 0
    sleep 0.2
  done
  echo "no line '$text' (x$count) in $file" >&2
  return 1
}

# Waits until the active window's caption matches the pattern (the window manager gave it back
# after a dialog closed).
desktop_active() {
  for _ in $(seq 50); do
    xdotool getactivewindow getwindowname 2>/dev/null | grep -q -- "$1" && return 0
    sleep 0.2
  done
  echo "window '$1' not active" >&2
  return 1
}

# A run of the demo module's item browse: `desktop_fail` shows why, with zarn's output, the
# transcript and a picture of the screen named after $desktop_name.
desktop_fail() {
  echo "$1" >&2
  cat "$work/zarn.out" "$work/transcript.jsonl" >&2 || true
  import -window root "$artifacts/$desktop_name-desktop-failed.png" || true
  exit 1
}

# A busy machine may refuse an activation for a moment: asked again before giving up.
desktop_activate() {
  for _ in $(seq 10); do
    xdotool windowactivate --sync "$1" 2>/dev/null && return 0
    sleep 0.3
  done
  desktop_fail "window $1 could not be activated"
}

# A fresh demo installation, `zarn zarnuc ZARNDM` in it, and "Položky" > "Zoznam položiek" of
# the module's menu: the item browse, active, its window in $browse; $work, $zarn_pid and
# $artifacts are set.
desktop_demo_browse() {
  local zarnadm=$1 zarn=$2 menu
  artifacts=$3
  desktop_session
  mkdir -p "$artifacts"
  "$zarnadm" install "$work/inst" >/dev/null
  cd "$work/inst/zarn/proghlav"
  ZARN_TRANSCRIPT=$work/transcript.jsonl timeout 120 "$zarn" zarnuc ZARNDM >"$work/zarn.out" 2>&1 &
  zarn_pid=$!
  desktop_pids+=($zarn_pid)
  menu=$(desktop_window 'ZARNDM - demo modul') || desktop_fail "no demo menu"
  sleep 1
  desktop_activate "$menu"
  # "Položky" > "Zoznam položiek"
  desktop_keys Down Return
  sleep 0.5
  desktop_keys Return
  browse=$(desktop_window 'ky - demo') || desktop_fail "no item browse"
  sleep 1
  desktop_activate "$browse"
}

# The buttons of the browse toolbar as a user sees them, from left to right: "x y" of each
# button's middle, one a line, found on a picture of the screen as the runs across the toolbar's
# middle that are not its blue background.
desktop_toolbar_buttons() {
  local toolbar left top width height shot=$work/toolbar-row.png
  toolbar=$(desktop_window 'stroje pre pr') || desktop_fail "no browse toolbar"
  eval "$(xwininfo -id "$toolbar" | awk -F: '
    /Absolute upper-left X/ {print "left=" $2+0} /Absolute upper-left Y/ {print "top=" $2+0}
    /Width/ {print "width=" $2+0} /Height/ {print "height=" $2+0}')"
  import -window root -crop "${width}x1+${left}+$((top + height / 2))" +repage "$shot"
  convert "$shot" txt:- | /usr/bin/python3 -c '
import re, sys
left, y = int(sys.argv[1]), int(sys.argv[2])
runs, start = [], None
for line in sys.stdin:
    m = re.match(r"(\d+),0: \((\d+),(\d+),(\d+)", line)
    if not m:
        continue
    x, r, g, b = map(int, m.groups())
    background = r < 40 and g < 40 and b > 200
    if not background and start is None:
        start = x
    if background and start is not None:
        runs.append((start, x - 1))
        start = None
for a, b in runs:
    if b - a > 10:
        print(left + (a + b) // 2, y)
' "$left" "$((top + height / 2))"
}

# Does the picture of the screen hold the red caption (the toolbar's "KONIEC") within 20 pixels
# of the point?
desktop_red_near() {
  local shot=$work/red-near.png
  import -window root -crop "40x12+$(($1 - 20))+$(($2 - 6))" +repage "$shot"
  # All of it read: grep -q would leave convert writing into a closed pipe, a failure under pipefail.
  convert "$shot" txt:- | grep -cE '\((2[0-9][0-9]),([0-5]?[0-9]),([0-5]?[0-9])' >/dev/null
}
