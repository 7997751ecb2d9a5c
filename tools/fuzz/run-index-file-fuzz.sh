#!/usr/bin/env bash
# Builds the index file fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs it for the given number of seconds (default 300), starting from index
# files that dbftool makes in build-fuzz/index-seed/ (build dbftool first: cmake --build build
# --target dbftool). Not part of CI: run it by hand after changing the index reader.
#   bash tools/fuzz/run-index-file-fuzz.sh [seconds] [jobs]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-300}
jobs=${2:-1}
out=build-fuzz
mkdir -p "$out/index-corpus" "$out/index-artifacts" "$out/index-seed"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. \
  tools/fuzz/index_file_fuzz.cpp runtime/error/*.cpp runtime/index/block_file.cpp \
  runtime/index/compact_format.cpp runtime/index/index_error.cpp runtime/index/index_file.cpp \
  runtime/index/key_forms.cpp runtime/index/tag_tree.cpp -o "$out/index_file_fuzz"
# Seeds: a compound file of three tags over 200 records (kind byte 0) and a single file (1).
seed="$out/index-seed"
rm -f "$seed"/t.*
dbftool=build/bin/dbftool
"$dbftool" create "$seed/t.dbf" --structure \
  '[{"name":"MENO","type":"C","width":8},{"name":"SUMA","type":"N","width":8,"decimals":2}]'
for i in $(seq 1 200); do echo "{\"MENO\": \"M$((i * 37 % 200))\", \"SUMA\": $i}"; done | "$dbftool" append "$seed/t.dbf"
"$dbftool" index "$seed/t.dbf" --tag meno --key meno
"$dbftool" index "$seed/t.dbf" --tag suma --key suma --for "suma > 50" --descending
"$dbftool" index "$seed/t.dbf" --tag u --key "left(meno,2)" --unique
"$dbftool" index "$seed/t.dbf" --key meno --idx "$seed/t.idx"
{ printf '\x00'; cat "$seed/t.cdx"; } > "$out/index-corpus/seed-cdx"
{ printf '\x02'; cat "$seed/t.cdx"; } > "$out/index-corpus/seed-cdx-zero-pad"
{ printf '\x01'; cat "$seed/t.idx"; } > "$out/index-corpus/seed-idx"
cd "$out"
./index_file_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=65536 \
  -artifact_prefix=index-artifacts/ -print_final_stats=1 index-corpus
