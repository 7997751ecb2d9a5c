#!/bin/bash
# F1 in the demo module's browse of the real zarn on a real X server, typed as a user types: the
# demo menu's first entry shows the items, Right Right puts the cursor on the sum column, F1
# shows "Filtre a označenia", P opens the interval dialog, 100 to 200 and Home, Space mark; F1
# and I show only the marked items. python3-dbf then reads that the marked items are exactly
# those whose sum lies between 100 and 200.
# Usage: desktop_filters.sh ZARNADM ZARN ARTIFACTS_DIR
set -euo pipefail
zarnadm=$1 zarn=$2 artifacts=$3
source "$(dirname "$0")/../../support/desktop.sh"
work=$(mktemp -d)
cleanup() {
  desktop_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "desktop_filters.sh: failed at line $LINENO" >&2' ERR
desktop_start
mkdir -p "$artifacts"

"$zarnadm" install "$work/inst" >/dev/null
cd "$work/inst/zarn/proghlav"
ZARN_TRANSCRIPT=$work/transcript.jsonl timeout 120 "$zarn" zarnuc ZARNDM >"$work/zarn.out" 2>&1 &
zarn_pid=$!
desktop_pids+=($zarn_pid)
fail() {
  echo "$1" >&2
  cat "$work/zarn.out" "$work/transcript.jsonl" >&2 || true
  import -window root "$artifacts/filters-desktop-failed.png" || true
  exit 1
}
activate() {
  for _ in $(seq 10); do
    xdotool windowactivate --sync "$1" 2>/dev/null && return 0
    sleep 0.3
  done
  fail "window $1 could not be activated"
}

menu=$(desktop_window 'ZARNDM - demo modul') || fail "no demo menu"
sleep 1
activate "$menu"
desktop_keys Return
browse=$(desktop_window 'ky - demo') || fail "no item browse"
sleep 1
activate "$browse"
desktop_keys Right Right F1
qqq=$(desktop_window 'Filtre a ozna') || fail "F1 showed no menu"
activate "$qqq"
sleep 0.5
desktop_shot "$artifacts/filters-menu-desktop.png"
desktop_keys p
fff=$(desktop_window 'Suma') || fail "P opened no interval dialog"
activate "$fff"
desktop_type "000100.00"
desktop_keys Tab
desktop_type "000200.00"
sleep 0.3
desktop_shot "$artifacts/filters-interval-desktop.png"
desktop_keys Home space
desktop_gone 'Suma' || fail "the interval dialog stayed"
sleep 0.5
activate "$browse"
desktop_keys F1
qqq=$(desktop_window 'Filtre a ozna') || fail "the second F1 showed no menu"
activate "$qqq"
desktop_keys i
desktop_gone 'Filtre a ozna' || fail "the menu stayed"
sleep 1
desktop_shot "$artifacts/filters-only-marked-desktop.png"
kill "$zarn_pid" 2>/dev/null || true
wait "$zarn_pid" 2>/dev/null || true

table=$(find "$work/inst" -iname dmpoloz.dbf | head -1)
[ -n "$table" ] || fail "no item table"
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
