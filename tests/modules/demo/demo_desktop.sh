#!/bin/bash
# The demo module end to end, on a real X server with a window manager, typed and clicked as a
# user does: the login form, the main window, the DEMO tile, the module's menu, its book (an
# entry's form opened and left), its list of items (moves, an item edited and saved), the list
# in deletion mode (two items deleted, with their journal), Esc back to the main window,
# KONIEC, status 0. python3-dbf reads the tables after.
# Usage: demo_desktop.sh ZARNADM ZARN ARTIFACTS_DIR
set -euo pipefail
zarnadm=$1 zarn=$2 artifacts=$3
source "$(dirname "$0")/../../support/desktop.sh"
fail() {
  echo "$1" >&2
  [ -f "$work/t.jsonl" ] && tail -5 "$work/t.jsonl" >&2
  desktop_shot "$artifacts/demo-e2e-failed.png"
  exit 1
}
desktop_session
mkdir -p "$artifacts"

"$zarnadm" install "$work/inst" >/dev/null
cd "$work/inst/zarn/proghlav"
ZARN_TRANSCRIPT=$work/t.jsonl "$zarn" >"$work/zarn.out" 2>&1 &
zarn_pid=$!
desktop_pids+=($zarn_pid)

# The login: no launch code, so the form waits for one; the system user has no password.
login=$(desktop_window 'VSTUP DO SYST') || fail "no login form"
# A form is in the transcript once it activated: what is typed from then on reaches it.
desktop_wait_line "$work/t.jsonl" '"form":"kont"' || fail "the login form did not activate"
# The application window is maximised by the window manager, and the login form is nearly as
# large as it is (40 narrower), not as large as the screen.
app=$(desktop_window '^SYSTÉM  Z A R N U C') || fail "no application window"
maximised() { xprop -id "$app" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ'; }
for _ in $(seq 50); do maximised && break; sleep 0.2; done
maximised || fail "the application window is not maximised"
app_width=$(xdotool getwindowgeometry --shell "$app" | sed -n 's/^WIDTH=//p')
login_width=$(xdotool getwindowgeometry --shell "$login" | sed -n 's/^WIDTH=//p')
[ "$login_width" = $((app_width - 40)) ] || fail "login form $login_width wide in a window $app_width wide"
xdotool windowactivate --sync "$login"
sleep 0.5
desktop_shot "$artifacts/demo-e2e-login.png"
desktop_type zarnuc
desktop_keys Tab Return

main=$(desktop_window 'HLAVN') || fail "no main window"
caption=$(xdotool getwindowname "$main")
[ "$caption" = "HLAVNÉ MENU  \\  systémový dátum: $(date +%d.%m.%Y)" ] || fail "main window caption '$caption'"
sleep 1
desktop_shot "$artifacts/demo-e2e-main-window.png"

# The DEMO tile, top left below the header picture: clicked.
xdotool mousemove --window "$main" 132 120 click 1
menu=$(desktop_window 'ZARNDM - demo modul') || fail "no module menu"
sleep 0.5
desktop_shot "$artifacts/demo-e2e-module-menu.png"

# Kniha zápisov, the first entry: the book's browse with the entry the module wrote at its
# start. E opens the entry's edit form; Esc goes to its "Zruš", Enter leaves the entry as it
# was; Esc closes the book.
desktop_keys Return
book=$(desktop_window 'Kniha zápisov - demo') || fail "no book"
desktop_wait_line "$work/t.jsonl" '"caption":"Kniha zápisov - demo"' || fail "the book did not activate"
xdotool windowactivate --sync "$book"
sleep 0.5
desktop_shot "$artifacts/demo-e2e-book.png"
desktop_keys e
desktop_wait_line "$work/t.jsonl" '"form":"fedit"' || fail "no edit form of the book's entry"
sleep 0.5
desktop_shot "$artifacts/demo-e2e-book-entry.png"
desktop_keys Escape Return
desktop_active 'Kniha zápisov - demo' || fail "the book is not back after the entry's form"
desktop_keys Escape
desktop_gone 'Kniha zápisov - demo' || fail "Esc did not close the book"
xdotool windowactivate --sync "$menu"

# Položky > Zoznam položiek: the list of items.
desktop_keys Down Return
sleep 0.5
desktop_shot "$artifacts/demo-e2e-submenu.png"
desktop_keys Return
browse=$(desktop_window 'Položky - demo') || fail "no list of items"
desktop_wait_line "$work/t.jsonl" '"caption":"Položky - demo"' || fail "the list did not activate"
desktop_shot "$artifacts/demo-e2e-browse.png"

# Moves: two down, a page down and back to the first, two down again: the third item.
xdotool windowactivate --sync "$browse"
desktop_keys Down Down Next Home Down Down
# E: the item's edit form; the name typed anew, Home to OK, Enter.
desktop_keys e
desktop_wait_line "$work/t.jsonl" '"form":"fedit"' 2 || fail "no edit form"
sleep 0.5
desktop_keys Tab
desktop_type "Ventil upravený"
desktop_keys Tab
desktop_type "77.25"
sleep 0.3
desktop_shot "$artifacts/demo-e2e-edit-form.png"
desktop_keys Home Return
desktop_active 'Položky - demo' || fail "the list is not back after the edit"
sleep 1
desktop_shot "$artifacts/demo-e2e-browse-edited.png"

# Ins marks the fourth item, the one the edit stepped on to; Esc back to the menu.
desktop_keys Insert
sleep 0.5
desktop_shot "$artifacts/demo-e2e-browse-marked.png"
desktop_keys Escape
desktop_gone 'Položky - demo' || fail "Esc did not close the list"
xdotool windowactivate --sync "$menu"

# Položky > Mazanie položiek: the list in deletion mode. The mark made before goes too, once the
# question is answered "Áno" (Tab from the preselected "Nie", Enter).
desktop_keys Down Return
box=$(desktop_window '^MAZANIE$') || fail "no question on the earlier mark"
xdotool windowactivate --sync "$box"
desktop_keys Tab Return
desktop_wait_line "$work/t.jsonl" 'vymazať aj označené položky' || fail "the question was not answered"
browse=$(desktop_window 'Položky - demo') || fail "no list of items in deletion mode"
desktop_wait_line "$work/t.jsonl" '"caption":"Položky - demo"' 2 || fail "the list in deletion mode did not activate"
xdotool windowactivate --sync "$browse"
# M on the first two items; Ins marks nothing here.
# Each command restores the list and pauses before it takes the next key.
desktop_keys m
sleep 1
desktop_keys m
sleep 1
desktop_keys Insert
sleep 0.5
desktop_shot "$artifacts/demo-e2e-deletion-mode.png"
# Esc: "dokončiť operáciu" answered "Áno"; the journal gets the three items, the table loses them.
desktop_keys Escape
box=$(desktop_window '^MAZANIE$') || fail "no question on closing the deletion"
xdotool windowactivate --sync "$box"
desktop_keys Tab Return
desktop_wait_line "$work/t.jsonl" 'dokončiť operáciu' || fail "the closing question was not answered"
desktop_gone 'Položky - demo' || fail "the list in deletion mode did not close"

# Esc closes the submenu, Esc on the menu's first level leaves the module; the main window
# again; Esc to KONIEC, Enter.
xdotool windowactivate --sync "$menu"
desktop_keys Escape Escape
desktop_gone 'ZARNDM - demo modul' || fail "Esc did not leave the module"
main=$(desktop_window 'HLAVN') || fail "no main window after the module"
# The application window's caption names the program's date again, as at the start.
app_caption=$(xdotool getwindowname "$app")
[[ "$app_caption" == *" [$(date -r "$zarn" +%Y%m%d)] "* ]] || fail "application window caption '$app_caption' after the module"
xdotool windowactivate --sync "$main"
sleep 0.5
desktop_shot "$artifacts/demo-e2e-main-window-after.png"
desktop_keys Escape Return
status=0
wait "$zarn_pid" || status=$?
[ "$status" = 0 ] || fail "zarn ended with $status"
grep -q '"end":0' "$work/t.jsonl" || fail "no end in the transcript"

data=$work/inst/zarn/firma/data
/usr/bin/python3 - "$(find "$data" -maxdepth 1 -iname dmpoloz.dbf)" "$(find "$data" -maxdepth 1 -iname dmzmaz.dbf)" <<'PY'
import dbf, sys
items = dbf.Table(sys.argv[1]); items.open(dbf.READ_ONLY)
codes = {r.kod.strip(): r for r in items}
assert len(items) == 2997, len(items)
for gone in ('P00001', 'P00002', 'P00004'):
    assert gone not in codes, gone
edited = codes['P00003']
assert edited.nazov.strip() == 'Ventil upravený', edited.nazov
assert float(edited.suma) == 77.25, edited.suma
assert edited.kodik.strip() == 'zarnuc' and edited.datik is not None and edited.casik.strip(), (edited.kodik, edited.datik)
journal = dbf.Table(sys.argv[2]); journal.open(dbf.READ_ONLY)
rows = sorted((r.kod.strip(), r.kodik.strip()) for r in journal)
assert rows == [('P00001', 'zarnuc'), ('P00002', 'zarnuc'), ('P00004', 'zarnuc')], rows
print('items', len(items), 'journal', rows)
PY
/usr/bin/python3 - "$(find "$data" -maxdepth 1 -iname dmkniha.dbf)" <<'PY'
import dbf, sys
book = dbf.Table(sys.argv[1]); book.open(dbf.READ_ONLY)
names = [r.nazov.strip() for r in book]
assert names and names[0] == 'demo', names
print('book', names)
PY
