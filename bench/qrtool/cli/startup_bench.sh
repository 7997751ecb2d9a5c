#!/usr/bin/env bash
# The whole quorvexqr process on a 180-character base32hex text without logo, against qrencode
# on the same text, in pairs (process_pairs); the usage-only run is the floor.
# Usage: bash bench/qrtool/cli/startup_bench.sh [build dir] [pairs] [runs per batch]
set -euo pipefail
build=${1:-build}
pairs=${2:-30}
runs=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 -c "import random; random.seed(180); print(''.join(random.choice('0123456789ABCDEFGHIJKLMNOPQRSTUV') for _ in range(180)), end='')" >"$work/text"
"$build/bench/process_pairs" "$build/bin/quorvexqr" "$work/text" "$pairs" "$runs" "$work"
