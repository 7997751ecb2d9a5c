#!/bin/bash
# The browse toolbar of the real zarn on a real X server, clicked with the real mouse: in the demo
# module's item browse the toolbar shows E-OPRAV A-NOVÝ M-MAŽ | F1-VÝB. F5-HĽAD. | T-TLAČ |
# F6-ŠTAT. | KONIEC POMOC. A click on "F6-ŠTAT." shows the statistics, a click on "KONIEC" closes
# the browse; the browse opened again from the menu takes a click on its "KONIEC" at once too.
# Both clicks come right after a browse opened, with no other dialog opened and closed before.
# Usage: desktop_toolbar.sh ZARNADM ZARN ARTIFACTS_DIR
set -euo pipefail
desktop_name=toolbar
source "$(dirname "$0")/../../support/desktop.sh"
trap 'echo "desktop_toolbar.sh: failed at line $LINENO" >&2' ERR
desktop_demo_browse "$1" "$2" "$3"
sleep 0.5

# The buttons of the demo browse, in their order; F6 is the seventh, KONIEC (red) the eighth.
click_button() {
  local buttons point
  mapfile -t buttons < <(desktop_toolbar_buttons)
  [ "${#buttons[@]}" -eq 9 ] || desktop_fail "the toolbar shows ${#buttons[@]} buttons, not 9: ${buttons[*]}"
  point=${buttons[$1]}
  # shellcheck disable=SC2086
  desktop_red_near $point || [ "$1" -ne 7 ] || desktop_fail "no red KONIEC at $point"
  # shellcheck disable=SC2086
  xdotool mousemove $point click 1
}

desktop_shot "$artifacts/toolbar-browse-desktop.png"
click_button 6
stats=$(desktop_window 'tatistika s') || desktop_fail "a click on F6-ŠTAT. showed no statistics"
sleep 0.5
desktop_shot "$artifacts/toolbar-f6-desktop.png"
desktop_activate "$stats"
desktop_keys Escape
desktop_gone 'tatistika s' || desktop_fail "the statistics stayed"

desktop_activate "$browse"
click_button 7
desktop_gone 'ky - demo' || desktop_fail "a click on KONIEC left the browse open"

# The toolbar outlives the browse: the next browse owns it and its first click counts as well.
menu=$(desktop_window 'ZARNDM - demo modul') || desktop_fail "no demo menu after the browse"
desktop_activate "$menu"
desktop_keys Return
browse=$(desktop_window 'ky - demo') || desktop_fail "no second item browse"
sleep 1
desktop_activate "$browse"
click_button 7
desktop_gone 'ky - demo' || desktop_fail "a click on KONIEC of the second browse left it open"
sleep 0.5
desktop_shot "$artifacts/toolbar-closed-desktop.png"
kill "$zarn_pid" 2>/dev/null || true
wait "$zarn_pid" 2>/dev/null || true
