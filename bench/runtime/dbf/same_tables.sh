#!/bin/bash
# Not a timing: two builds of the table engine append the benchmark's table of values and must
# write the same bytes (the header's date of last change aside, bytes 1-3). Run it before and
# after a change made for speed.
#   bench/runtime/dbf/same_tables.sh OLD_BUILD NEW_BUILD [records]
set -euo pipefail
old=$1 new=$2 records=${3:-1000000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$old/bench/dbf_values_table" "$dir/OLD.DBF" "$records"
"$new/bench/dbf_values_table" "$dir/NEW.DBF" "$records"
# the date of last change may differ if the runs straddle midnight
printf '\0\0\0' | dd of="$dir/OLD.DBF" bs=1 seek=1 conv=notrunc status=none
printf '\0\0\0' | dd of="$dir/NEW.DBF" bs=1 seek=1 conv=notrunc status=none
if cmp "$dir/OLD.DBF" "$dir/NEW.DBF"; then
  echo "same bytes: $records records, $(stat -c %s "$dir/NEW.DBF") bytes"
else
  exit 1
fi
