#!/bin/bash
# The print dialog in the real zarn on a real X server, as a user prints: the demo module from
# the launch line, its menu's "Položky" > "Zoznam položiek" opens the browse of the items, T
# opens "TLAČ DOKUMENTU", the list's second layout and the pseudo-printer "PDF" are chosen by
# keys, "T L A Č" prints and KONIEC closes. The PDF file must exist and pdftotext must find the items in it.
# Usage: print_desktop_run.sh ZARNADM ZARN ARTIFACTS_DIR
set -euo pipefail
zarnadm=$1 zarn=$2 artifacts=$3
source "$(dirname "$0")/../../../support/desktop.sh"
command -v pdftotext >/dev/null || { echo "missing pdftotext" >&2; exit 1; }
work=$(mktemp -d)
cleanup() {
  desktop_stop
  rm -rf "$work"
}
trap cleanup EXIT
desktop_start

"$zarnadm" install "$work/inst" >/dev/null
cd "$work/inst/zarn/proghlav"
ZARN_TRANSCRIPT=$work/print.jsonl timeout 90 "$zarn" zarnuc ZARNDM >"$work/zarn.out" 2>&1 &
zarn_pid=$!
desktop_pids+=($zarn_pid)

menu=$(desktop_window 'ZARNDM - demo modul') || { echo "no demo menu" >&2; cat "$work/zarn.out" >&2; exit 1; }
xdotool windowactivate --sync "$menu"
desktop_keys Down Return
sleep 0.5
desktop_keys Return
browse=$(desktop_window 'Položky - demo') || { echo "no browse" >&2; cat "$work/zarn.out" >&2; exit 1; }
xdotool windowactivate --sync "$browse"
desktop_keys t
dialog=$(desktop_window 'TLAČ DOKUMENTU') || { echo "no print dialog" >&2; cat "$work/zarn.out" >&2; exit 1; }
xdotool windowactivate --sync "$dialog"
sleep 0.5
# The second layout of the list; then the printer on the second page: End is "PDF".
desktop_keys Down
desktop_shot "$artifacts/print-dialog-desktop.png"
desktop_keys ctrl+Tab
desktop_keys Tab shift+Tab space
picker=$(desktop_window 'Voľba tlačiarne') || { echo "no printer choice" >&2; exit 1; }
desktop_keys End Return
desktop_gone 'Voľba tlačiarne'
desktop_keys Home space
# Wait for the job to leave its file, however long printing takes on a busy machine.
pdf=
for _ in $(seq 150); do
  pdf=$(find "$work/inst" -iname 'DMPOL02-*.pdf' | head -1)
  [ -n "$pdf" ] && [ "$(stat -c %s "$pdf")" -gt 0 ] && sleep 0.5 && break
  sleep 0.2
done
xdotool windowactivate --sync "$dialog"
desktop_keys Escape space
desktop_gone 'TLAČ DOKUMENTU'
desktop_shot "$artifacts/print-browse-after-desktop.png"
xdotool windowactivate --sync "$browse" 2>/dev/null || true
desktop_keys Escape
sleep 0.5
# the submenu "Položky", then the menu's first level: the module ends
desktop_keys Escape Escape
status=0
wait "$zarn_pid" || status=$?
[ "$status" = 0 ] || { echo "zarn ended with $status" >&2; cat "$work/zarn.out" >&2; exit 1; }

[ -n "$pdf" ] || { echo "no PDF of DMPOL02 in the installation" >&2; find "$work/inst" -iname '*.pdf' >&2; exit 1; }
text=$(pdftotext -layout "$pdf" -)
for item in P00001 P00002 P00003; do
  grep -q "$item" <<<"$text" || { echo "$item not in $pdf" >&2; echo "$text" | head -40 >&2; exit 1; }
done
grep -q "Zoznam položiek s dátumom" <<<"$text" || { echo "not the chosen layout" >&2; exit 1; }
echo "printed $(basename "$pdf"): $(grep -c '^ *P0' <<<"$text") item lines"
