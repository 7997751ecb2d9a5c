#!/bin/bash
# F5 and F6 in the demo module's browse of the real zarn on a real X server, typed as a user types:
# the demo menu's "Zoznam položiek" shows the items, Right moves the cursor to the name column, F5
# opens "Hľadanie záznamu" with the current name, "Ventil" and Home, Space search (the name's
# tag is on the collation key and the demo gives no CSXF5: record by record). A search for a
# name that no item has tells so in the wait window and leaves the pointer where it was, where
# Ins marks it; F6 shows the statistics. python3-dbf then reads that the one marked item is the
# next "Ventil" after the first item (record 9).
# Usage: desktop_search.sh ZARNADM ZARN ARTIFACTS_DIR
set -euo pipefail
desktop_name=search
source "$(dirname "$0")/../../support/desktop.sh"
trap 'echo "desktop_search.sh: failed at line $LINENO" >&2' ERR
desktop_demo_browse "$1" "$2" "$3"
desktop_keys Right F5
dialog=$(desktop_window 'adanie z') || desktop_fail "F5 opened no search dialog"
desktop_activate "$dialog"
desktop_type "Ventil"
sleep 0.5
desktop_shot "$artifacts/search-f5-dialog-desktop.png"
desktop_keys Home space
desktop_gone 'adanie z' || desktop_fail "the search dialog stayed"
sleep 0.5
desktop_shot "$artifacts/search-f5-found-desktop.png"

desktop_keys F5
dialog=$(desktop_window 'adanie z') || desktop_fail "the second F5 opened no search dialog"
desktop_activate "$dialog"
desktop_type "Qwerty"
desktop_keys Home space
desktop_gone 'adanie z' || desktop_fail "the search dialog stayed"
sleep 0.5
grep -q 'pecifikovaný záznam neexistuje' "$work/transcript.jsonl" || desktop_fail "no note that nothing was found"
# The pointer stayed on the record found: Ins marks it, and the grid keeps the focus, so that F5
# searches in the same column again rather than asking for one.
desktop_keys Insert
desktop_keys F5
dialog=$(desktop_window 'adanie z') || desktop_fail "F5 after Ins opened no search dialog"
desktop_activate "$dialog"
desktop_keys Escape space
desktop_gone 'adanie z' || desktop_fail "the search dialog after Ins stayed"

desktop_keys F6
stats=$(desktop_window 'tatistika s') || desktop_fail "F6 showed no statistics"
sleep 0.5
desktop_shot "$artifacts/search-f6-desktop.png"
desktop_activate "$stats"
desktop_keys Escape
desktop_gone 'tatistika s' || desktop_fail "the statistics stayed"
kill "$zarn_pid" 2>/dev/null || true
wait "$zarn_pid" 2>/dev/null || true

items=$(find "$work/inst" -iname 'dmpoloz.dbf' | head -1)
[ -n "$items" ] || desktop_fail "no item table"
/usr/bin/python3 - "$items" <<'PY'
import dbf, sys
t = dbf.Table(sys.argv[1], codepage='cp1250'); t.open()
marked = [(dbf.recno(r) + 1, r.kod.strip(), r.nazov.strip()) for r in t if dbf.is_deleted(r)]
assert marked == [(9, 'P00009', 'Ventil 333')], marked
print('marked', marked)
PY
