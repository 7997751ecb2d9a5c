#!/usr/bin/env bash
# Builds the table and memo reader fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs it for the given number of seconds
# (default 300), starting from small tables that dbftool and python3-dbf write. Not part of CI (it needs clang,
# Debian package clang, and a build of dbftool in build/): run it by hand after changing the
# table or memo readers.
#   bash tools/fuzz/run-table-reader-fuzz.sh [seconds] [jobs]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-300}
jobs=${2:-1}
out=build-fuzz
corpus=$out/table-corpus
mkdir -p "$corpus" "$out/artifacts"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. tools/fuzz/table_reader_fuzz.cpp runtime/dbf/*.cpp runtime/disk/*.cpp runtime/error/*.cpp \
  -o "$out/table_reader_fuzz"
# Seeds: a table of every type with memos, a plain table, one in code page 852.
seed=$(mktemp -d)
trap 'rm -rf "$seed"' EXIT
dbftool=build/bin/dbftool
$dbftool create "$seed/A.DBF" --structure '[{"name":"c","type":"C","width":6},{"name":"n","type":"N","width":8,"decimals":2},{"name":"f","type":"F","width":10,"decimals":3},{"name":"d","type":"D"},{"name":"l","type":"L"},{"name":"t","type":"T"},{"name":"m","type":"M"},{"name":"i","type":"I"},{"name":"y","type":"Y"},{"name":"b","type":"B"}]'
printf '%s\n' '{"C":"ab","N":-1.5,"F":2.125,"D":"2024-02-29","L":true,"T":"2024-01-02T03:04:05","M":"memo text","I":7,"Y":1.2345,"B":0.5}' \
  '{"C":"x","M":"second memo, a little longer than the first one","_deleted":true}' | $dbftool append "$seed/A.DBF"
$dbftool create "$seed/B.DBF" --type 3 --codepage 852 --structure '[{"name":"c","type":"C","width":4},{"name":"n","type":"N","width":3}]'
printf '%s\n' '{"C":"ľš","N":12}' '{"C":"č"}' | $dbftool append "$seed/B.DBF"
{ cat "$seed/A.DBF"; printf '\n--memo--\n'; cat "$seed/A.FPT"; } > "$corpus/all-types"
cp "$seed/B.DBF" "$corpus/plain-852"
# A table with a DBT memo file, as python3-dbf writes one.
/usr/bin/python3 -c "import dbf, sys
t = dbf.Table(sys.argv[1], 'cislo C(4); pozn M', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.append(('A1', 'memo one')); t.append(('A2', 'a second, longer memo'))
t.close()" "$seed/C.DBF"
{ cat "$seed/C.DBF"; printf '\n--dbt--\n'; cat "$seed/C.DBT"; } > "$corpus/dbt-memo"
cd "$out"
./table_reader_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=8192 \
  -artifact_prefix=artifacts/ -print_final_stats=1 table-corpus
