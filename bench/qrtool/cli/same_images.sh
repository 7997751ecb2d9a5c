#!/usr/bin/env bash
# Two builds of quorvexqr write the same PNG files: a change made for speed must not change a
# byte. Both write a table of images (texts of 1 to 2953 characters, that is versions 1 to 40,
# at sizes from 0 to 2049 pixels; byte-mode texts; the sample documents read as XML, with and
# without a logo) and the files are compared.
# Usage: bash bench/qrtool/cli/same_images.sh OLD_QUORVEXQR NEW_QUORVEXQR [logo directory]
set -euo pipefail
old=$1
new=$2
logo=${3:-$(dirname "$new")/logo/}
samples=$(cd "$(dirname "$0")/../../.." && pwd)/samples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write_table() {  # binary, output directory
  local bin=$1 out=$2
  mkdir -p "$out"
  for length in 1 17 25 47 77 114 180 181 300 500 800 1200 1800 2500 2953; do
    python3 -c "import random, sys; random.seed($length); sys.stdout.write(''.join(random.choice('0123456789ABCDEFGHIJKLMNOPQRSTUV') for _ in range($length)))" >"$work/text"
    for size in 0 1 7 29 100 290 300 333 1000 2049; do
      "$bin" -i=base32hex --no_logo -s=$size -f="$out/b32_${length}_$size.png" <"$work/text" >/dev/null
    done
  done
  printf 'hello world\n' | "$bin" -i=base32hex --no_logo -f="$out/bytes.png" >/dev/null
  printf '\xc5\xbd\xc3\xa1 %%x' | "$bin" -i=base32hex --no_logo -s=77 -f="$out/utf8_77.png" >/dev/null
  for document in "$samples"/*.xml; do
    local name
    name=$(basename "$document" .xml)
    "$bin" --no_logo -f="$out/${name}.png" <"$document" >/dev/null
    "$bin" --no_logo -s=300 -f="$out/${name}_300.png" <"$document" >/dev/null
    for rotation in bottom top left right; do
      "$bin" -r=$rotation -v=gray -l="$logo" -f="$out/${name}_logo_$rotation.png" <"$document" >/dev/null
      "$bin" -r=$rotation --no_frame -l="$logo" -f="$out/${name}_logo_${rotation}_no_frame.png" <"$document" >/dev/null
    done
  done
}

write_table "$old" "$work/old"
write_table "$new" "$work/new"
count=$(find "$work/old" -name '*.png' | wc -l)
if diff -r "$work/old" "$work/new" >/dev/null; then
  echo "same bytes in all $count images"
else
  diff -rq "$work/old" "$work/new" || true
  exit 1
fi
