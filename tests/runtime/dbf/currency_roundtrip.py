#!/usr/bin/python3
"""Currency amounts (Y) from python3-dbf through the engine and back, digit for digit:
python3-dbf writes a table, dbftool dumps it, dbftool appends the dump to a new table,
python3-dbf reads that one. Expressions over the same fields stay exact too.

usage: currency_roundtrip.py DBFTOOL DIRECTORY   (exit 0 when every value matches)
"""
import json
import os
import struct
import subprocess
import sys
from decimal import Decimal

import dbf

dbftool, directory = sys.argv[1], sys.argv[2]
failures = []

INT64_MIN, INT64_MAX = -(2 ** 63), 2 ** 63 - 1
AMOUNTS = [Decimal("-922337203685.4775"), Decimal(INT64_MAX).scaleb(-4), Decimal(INT64_MIN).scaleb(-4),
           Decimal("0.0001"), Decimal("0")]


def run(*args, stdin=None):
    r = subprocess.run([dbftool, *args], input=stdin, capture_output=True, text=True)
    if r.returncode != 0:
        failures.append(f"dbftool {' '.join(args)}: {r.stderr.strip()}")
    return r.stdout


source = os.path.join(directory, "mena.dbf")
table = dbf.Table(source, "cena Y; suma N(20,4)", dbf_type="vfp", codepage="cp1250")
table.open(dbf.READ_WRITE)
for amount in AMOUNTS:
    # python3-dbf refuses the lowest int64 itself (its bound is exclusive): that record gets
    # its 8 bytes below.
    table.append((amount if amount != AMOUNTS[2] else Decimal(0), None))
table.close()
with open(source, "r+b") as f:
    header = f.read(12)
    header_length, record_length = struct.unpack("<HH", header[8:12])
    f.seek(header_length + 2 * record_length + 1)
    f.write(struct.pack("<q", INT64_MIN))

dump = run("dump", source)
records = [json.loads(line, parse_float=Decimal, parse_int=Decimal) for line in dump.splitlines()]
got = [r["CENA"] for r in records]
if got != AMOUNTS:
    failures.append(f"dump of python3-dbf's table: {got}")
for line, amount in zip(dump.splitlines(), AMOUNTS):
    if f'"CENA": {amount:f},' not in line and f'"CENA": {amount:.4f},' not in line:
        failures.append(f"dump line {line!r} lacks the digits of {amount}")

copy = os.path.join(directory, "kopia.dbf")
run("create", copy, "--structure", '[{"name":"cena","type":"Y"},{"name":"suma","type":"N","width":20,"decimals":4}]')
# The amounts that fit also go into the N(20,4) field, which must keep all 19 digits as well.
fits = [len(f"{a:.4f}") <= 20 for a in AMOUNTS]
run("append", copy, stdin="".join(
    f'{{"CENA": {a:f}' + (f', "SUMA": {a:f}}}' if fit else "}") + "\n" for a, fit in zip(AMOUNTS, fits)))
table = dbf.Table(copy)
table.open(dbf.READ_ONLY)
back = [Decimal(r.cena) for r in table]
table.close()
if back != AMOUNTS:
    failures.append(f"python3-dbf read {back} from the engine's table")
with open(copy, "rb") as f:
    data = f.read()
header_length, record_length = struct.unpack("<HH", data[8:12])
for n, (a, fit) in enumerate(zip(AMOUNTS, fits)):
    at = header_length + n * record_length + 1 + 8
    text = data[at:at + 20].decode("ascii")
    if text != (f"{a:.4f}".rjust(20) if fit else " " * 20):
        failures.append(f"N(20,4) of record {n + 1} holds {text!r}, expected {a:.4f}")

# Expressions: sums, differences, comparisons, TRANSFORM and STR stay exact at the extremes
# (records: 1 the amount above, 2 the highest, 3 the lowest).
EXPRESSIONS = [
    (1, "CENA", "-922337203685.4775"),
    (1, "CENA - CENA + 1", "1.0000"),
    (1, "CENA = -922337203685.4775", "true"),
    (2, "CENA - 0.0001", "922337203685477.5806"),
    (2, "CENA - 0.0001 < CENA", "true"),  # as doubles the two are equal
    (2, "CENA + 0.0001", "error 39"),
    (3, "CENA + 0.0001", "-922337203685477.5807"),
    (3, "CENA - 0.0001", "error 39"),
    (3, "-CENA", "error 39"),
    (3, "TRANSFORM(CENA)", '"-922337203685477.5808"'),
    (3, "STR(CENA, 22, 4)", '" -922337203685477.5808"'),
    (2, "STR(CENA, 22, 4) + STR(CENA, 16, 2)", '"  922337203685477.5807 922337203685478"'),
]
for recno, expression, want in EXPRESSIONS:
    r = subprocess.run([dbftool, "eval", expression, "--table", source, "--recno", str(recno)],
                       capture_output=True, text=True)
    out = r.stdout.strip() if r.returncode == 0 else r.stderr.strip()
    if not (out == want or (want.startswith("error") and want + ":" in out)):
        failures.append(f"record {recno}: {expression} gave {out!r}, expected {want}")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
