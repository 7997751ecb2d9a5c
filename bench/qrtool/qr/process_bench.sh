#!/usr/bin/env bash
# The whole quorvexqr process without logo against qrencode writing a PNG of the same text:
# mean wall time per run over a loop of child processes, for texts of versions 3, 10 and 40.
# Usage: bash bench/qrtool/qr/process_bench.sh [build dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-200}
quorvexqr=$(realpath "$build/bin/quorvexqr")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

text() {  # base32hex text of the given length, fixed seed
  python3 -c "import random; random.seed($1); print(''.join(random.choice('0123456789ABCDEFGHIJKLMNOPQRSTUV') for _ in range($1)), end='')"
}

mean_ms() {  # command... ; runs it $runs times with the text on standard input
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" <"$work/text" >/dev/null; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v runs="$runs" 'BEGIN { printf "%.3f", ns / runs / 1000000 }'
}

printf '%-8s %-6s %12s %12s %8s\n' version pixels quorvexqr qrencode ratio
for def in 3:70 10:380 40:4200; do
  version=${def%%:*}
  text "${def##*:}" >"$work/text"
  modules=$((4 * version + 17 + 8))
  for scale in 1 3; do
    ours=$(mean_ms "$quorvexqr" -i=base32hex --no_logo "-f=$work/q.png" "-s=$((scale * modules))")
    theirs=$(mean_ms qrencode -l L -m 4 -s "$scale" -o "$work/r.png")
    printf '%-8s %-6s %10s ms %10s ms %8s\n' "$version" "${scale}x" "$ours" "$theirs" \
      "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
  done
done
