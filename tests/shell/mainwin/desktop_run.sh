#!/bin/bash
# The real zarn on a real X server with a window manager, typed as a user types: a demo
# installation, "zarn zarnuc" logs in without input (the system user has no password) and shows
# the main window; Esc, then Enter on the exit tile ends the run with status 0, and python3-dbf
# reads the run's usage-journal record with its end date and time. With a module as the second
# parameter the module starts at once after the login and the shell ends when it returns.
# Usage: desktop_run.sh ZARNADM ZARN ARTIFACTS_DIR
set -euo pipefail
zarnadm=$1 zarn=$2 artifacts=$3
source "$(dirname "$0")/../../support/desktop.sh"
desktop_session

"$zarnadm" install "$work/inst" >/dev/null
cd "$work/inst/zarn/proghlav"
ZARN_TRANSCRIPT=$work/transcript.jsonl "$zarn" zarnuc >"$work/zarn.out" 2>&1 &
zarn_pid=$!
desktop_pids+=($zarn_pid)

window=$(desktop_window 'HLAVN') || { echo "no main window" >&2; cat "$work/transcript.jsonl" >&2; exit 1; }
caption=$(xdotool getwindowname "$window")
expected="HLAVNÉ MENU  \\  systémový dátum: $(date +%d.%m.%Y)"
[ "$caption" = "$expected" ] || { echo "caption '$caption', expected '$expected'" >&2; exit 1; }
grep -q '"form":"kont"' "$work/transcript.jsonl" || { echo "no login form in the transcript" >&2; exit 1; }
sleep 1
mkdir -p "$artifacts"
import -window root "$artifacts/main-window-desktop.png"

xdotool windowactivate --sync "$window"
xdotool key Escape
sleep 0.3
xdotool key Return
status=0
wait "$zarn_pid" || status=$?
[ "$status" = 0 ] || { echo "zarn ended with $status" >&2; cat "$work/zarn.out" >&2; exit 1; }

/usr/bin/python3 - "$work/inst/zarn/vavuvuza/uziv0001.dbf" <<'EOF'
import dbf, sys
t = dbf.Table(sys.argv[1]); t.open()
rows = list(t)
assert len(rows) == 1, len(rows)
r = rows[0]
assert int(r.n_cislo) == 1 and r.kodik.strip() == 'zarnuc', (r.n_cislo, r.kodik)
assert r.dat_spus is not None and r.datik is not None and r.casik.strip(), (r.dat_spus, r.datik, r.casik)
print('journal', int(r.n_cislo), r.dat_spus, r.cas_spus, r.datik, r.casik.strip())
EOF

# The help tile shows the list of handbooks, which Esc closes; Ctrl+F1 shows it too. Then the user table cannot be
# opened (another process holds it) when the DEMO tile is clicked: the open error's box (answered
# "Zrušiť" through ZARN_ANSWERS) and the shell ends, with no module started.
ZARN_ANSWERS=2 ZARN_TRANSCRIPT=$work/help.jsonl "$zarn" zarnuc >"$work/zarn2.out" 2>&1 &
zarn_pid=$!
desktop_pids+=($zarn_pid)
window=$(desktop_window 'HLAVN') || { echo "no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 132 $((HEIGHT - 45)) click 1
list=$(desktop_window 'Zoznam základných príručiek') || { echo "the help tile showed no handbooks" >&2; exit 1; }
sleep 0.5
import -window root "$artifacts/main-window-handbooks-desktop.png"
xdotool windowactivate --sync "$list"
desktop_keys Escape
desktop_gone 'Zoznam základných príručiek' || { echo "Esc did not close the handbooks" >&2; exit 1; }
# Ctrl+F1 on the main window is its help too: the same list, which Esc closes again.
xdotool windowactivate --sync "$window"
desktop_keys ctrl+F1
list=$(desktop_window 'Zoznam základných príručiek') || { echo "Ctrl+F1 on the main window showed no help" >&2; exit 1; }
xdotool windowactivate --sync "$list"
desktop_keys Escape
desktop_gone 'Zoznam základných príručiek' || { echo "Esc did not close the handbooks after Ctrl+F1" >&2; exit 1; }
users=$(find "$work/inst" -iname uzivatel.dbf)
"$(dirname "$zarn")/dbftool" lock "$users" --hold 30 >/dev/null &
holder=$!
desktop_pids+=($holder)
sleep 0.5
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 132 120 click 1
status=0
timeout 20 tail --pid="$zarn_pid" -f /dev/null || { echo "the shell went on without its user table" >&2; exit 1; }
wait "$zarn_pid" || status=$?
kill "$holder" 2>/dev/null || true
[ "$status" = 0 ] || { echo "zarn ended with $status" >&2; cat "$work/zarn2.out" >&2; exit 1; }
grep -q 'Súbor UZIVATEL.DBF sa nedá otvoriť' "$work/help.jsonl" || { echo "no box on the user table" >&2; exit 1; }
grep -q '"end":0' "$work/help.jsonl" || { echo "no end after the user table" >&2; exit 1; }
! grep -q '"form":"frmmanager"' "$work/help.jsonl" || { echo "the module started without its rights" >&2; exit 1; }

# A module given at launch: started at once after the login, showing its menu; Esc on the menu's
# first level ends the module, and the shell ends when it returns.
ZARN_TRANSCRIPT=$work/module.jsonl timeout 30 "$zarn" zarnuc ZARNDM >"$work/zarn3.out" 2>&1 &
zarn_pid=$!
desktop_pids+=($zarn_pid)
menu=$(desktop_window 'ZARNDM - demo modul') || { echo "no demo menu" >&2; cat "$work/zarn3.out" >&2; exit 1; }
sleep 1
xdotool windowactivate --sync "$menu"
xdotool key Down Down
sleep 0.5
import -window root "$artifacts/demo-menu-desktop.png"
# Ctrl+F1 on the menu screen: the installation's viewer (zarnpdf) at the screen's page, 2.
xdotool key ctrl+F1
viewer=$(desktop_window 'zarnpdf') || { echo "Ctrl+F1 opened no viewer" >&2; cat "$work/zarn3.out" >&2; exit 1; }
# The viewer of this run: the one whose handbook lies in this run's installation.
viewer_pid=$(pgrep -n -f -- "zarnpdf.*$work/inst")
desktop_pids+=($viewer_pid)
mapfile -d '' viewer_args < "/proc/$viewer_pid/cmdline"
[ "${viewer_args[1]}" = "/A" ] && [ "${viewer_args[2]}" = "Page=2" ] &&
  [[ "${viewer_args[3]}" == */dm_prir.pdf || "${viewer_args[3]}" == */DM_PRIR.PDF ]] ||
  { echo "viewer started as: ${viewer_args[*]}" >&2; exit 1; }
sleep 1
import -window root "$artifacts/demo-menu-help-desktop.png"
kill "$viewer_pid"
xdotool windowactivate --sync "$menu"
xdotool key Escape
status=0
wait "$zarn_pid" || status=$?
[ "$status" = 0 ] || { echo "zarn zarnuc ZARNDM ended with $status" >&2; cat "$work/zarn3.out" >&2; exit 1; }
grep -q '"end":0' "$work/module.jsonl" || { echo "no end in the module run" >&2; exit 1; }
grep -q '"caption":"ZARNDM - demo modul: hlavné menu","form":"frmmanager"' "$work/module.jsonl" ||
  { echo "the module's first form is not in the transcript" >&2; exit 1; }
[ -f "$work/inst/zarn/firma/data/dmkniha.dbf" ] || { echo "the module did not run" >&2; exit 1; }

# A tile's hot-key letter alone starts it, as Alt with it does: d in the main window starts the
# demo module ("\<DEMO"); Esc on its menu brings the main window back, which Esc and Enter end.
ZARN_TRANSCRIPT=$work/letter.jsonl timeout 60 "$zarn" zarnuc >"$work/zarn4.out" 2>&1 &
zarn_pid=$!
desktop_pids+=($zarn_pid)
window=$(desktop_window 'HLAVN') || { echo "no main window for the letter" >&2; exit 1; }
sleep 1
xdotool windowactivate --sync "$window"
desktop_keys d
menu=$(desktop_window 'ZARNDM - demo modul') || { echo "d in the main window started no module" >&2; cat "$work/zarn4.out" >&2; exit 1; }
sleep 0.5
import -window root "$artifacts/main-window-letter-desktop.png"
xdotool windowactivate --sync "$menu"
xdotool key Escape
window=$(desktop_window 'HLAVN') || { echo "no main window after the module" >&2; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$window"
desktop_keys Escape Return
status=0
wait "$zarn_pid" || status=$?
[ "$status" = 0 ] || { echo "zarn ended with $status after the letter" >&2; cat "$work/zarn4.out" >&2; exit 1; }
grep -q '"caption":"ZARNDM - demo modul: hlavné menu","form":"frmmanager"' "$work/letter.jsonl" ||
  { echo "the module's menu is not in the transcript of the letter" >&2; exit 1; }
