#!/bin/bash
# The X server going away under a running zarn: Qt ends the process with status 1 ("The X11
# connection broke"), and the run must end so, not by a signal: the static objects' ends (the
# open tables among them) run after it. zarn in its main window, then the X server killed.
# Usage: x_server_gone.sh ZARNADM ZARN ARTIFACTS_DIR
set -euo pipefail
zarnadm=$1 zarn=$2
source "$(dirname "$0")/../../support/desktop.sh"
fail() {
  echo "$1" >&2
  cat "$work/zarn.out" >&2
  exit 1
}
desktop_session
"$zarnadm" install "$work/inst" >/dev/null
cd "$work/inst/zarn/proghlav"
"$zarn" zarnuc >"$work/zarn.out" 2>&1 &
zarn_pid=$!
desktop_pids+=($zarn_pid)
desktop_window 'HLAVN' >/dev/null || fail "no main window"
sleep 1
kill -KILL "${desktop_pids[0]}"  # the X server, started first
status=0
wait "$zarn_pid" || status=$?
[ "$status" = 1 ] || fail "zarn ended with $status when the X server went away"
grep -q "X11 connection broke" "$work/zarn.out" || fail "not ended by the lost display"
echo "ended with 1: $(grep -m1 'X11 connection' "$work/zarn.out")"
