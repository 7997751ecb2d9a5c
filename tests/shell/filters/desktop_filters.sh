#!/bin/bash
# F1 in the demo module's browse of the real zarn on a real X server, typed as a user types: the
# demo menu's "Zoznam položiek" shows the items, Right Right puts the cursor on the sum column, F1
# shows "Filtre a označenia", P opens the interval dialog, 100 to 200 and Home, Space mark; F1
# and I show only the marked items. python3-dbf then reads that the marked items are exactly
# those whose sum lies between 100 and 200.
# Usage: desktop_filters.sh ZARNADM ZARN ARTIFACTS_DIR
set -euo pipefail
desktop_name=filters
source "$(dirname "$0")/../../support/desktop.sh"
trap 'echo "desktop_filters.sh: failed at line $LINENO" >&2' ERR
desktop_demo_browse "$1" "$2" "$3"
desktop_keys Right Right F1
qqq=$(desktop_window 'Filtre a ozna') || desktop_fail "F1 showed no menu"
desktop_activate "$qqq"
sleep 0.5
desktop_shot "$artifacts/filters-menu-desktop.png"
desktop_keys p
fff=$(desktop_window 'Suma') || desktop_fail "P opened no interval dialog"
desktop_activate "$fff"
desktop_type "000100.00"
desktop_keys Tab
desktop_type "000200.00"
sleep 0.3
desktop_shot "$artifacts/filters-interval-desktop.png"
desktop_keys Home space
desktop_gone 'Suma' || desktop_fail "the interval dialog stayed"
sleep 0.5
desktop_activate "$browse"
desktop_keys F1
qqq=$(desktop_window 'Filtre a ozna') || desktop_fail "the second F1 showed no menu"
desktop_activate "$qqq"
desktop_keys i
desktop_gone 'Filtre a ozna' || desktop_fail "the menu stayed"
sleep 1
desktop_shot "$artifacts/filters-only-marked-desktop.png"
kill "$zarn_pid" 2>/dev/null || true
wait "$zarn_pid" 2>/dev/null || true

table=$(find "$work/inst" -iname dmpoloz.dbf | head -1)
[ -n "$table" ] || desktop_fail "no item table"
/usr/bin/python3 - "$table" <<'PY'
import sys, dbf
t = dbf.Table(sys.argv[1], codepage='cp1250')
t.open(dbf.READ_ONLY)
marked = {i + 1 for i, r in enumerate(t) if dbf.is_deleted(r)}
wanted = {i + 1 for i, r in enumerate(t) if 100 <= round(r.suma, 2) <= 200}
assert wanted, 'no item in the interval'
assert marked == wanted, (len(marked), len(wanted), sorted(marked ^ wanted)[:10])
print('marked', len(marked))
PY
