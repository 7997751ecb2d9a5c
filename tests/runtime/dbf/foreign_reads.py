#!/usr/bin/python3
"""A table written by the engine, read by python3-dbf and by dbfread: both must see exactly the
records that were given to the engine.

usage: foreign_reads.py EXPECTED.jsonl TABLE CODEPAGE   (exit 0 when every value matches)

EXPECTED holds the records in dbftool's dump form (texts in UTF-8). Python has no codec for
Kamenický (895); for such a table the raw bytes are decoded with the letters of the Kamenický
chart below.
"""
import datetime
import json
import sys
from decimal import Decimal

import dbf
import dbfread

expected_path, table_path, codepage = sys.argv[1], sys.argv[2], int(sys.argv[3])
expected = [json.loads(line) for line in open(expected_path, encoding="utf-8") if line.strip()]
failures = []

# Kamenický 0x80..0xAF (the rest of the upper half is code page 437's graphics).
KAMENICKY = ("ČüéďäĎŤčěĚĹÍľĺÄÁ"
             "ÉžŽôöÓůÚýÖÜŠĽÝŘť"
             "áíóúňŇŮÔšřŕŔ¼§«»")


def decode(raw):
    if codepage == 895:
        return "".join(KAMENICKY[b - 0x80] if 0x80 <= b < 0xB0 else chr(b) for b in raw)
    return raw.decode("cp%d" % codepage)


def normal(value):
    """A value as dbftool's dump shows it."""
    if isinstance(value, bytes):
        return decode(value)
    if isinstance(value, datetime.datetime):
        return value.isoformat(timespec="seconds")
    if isinstance(value, datetime.date):
        return value.isoformat()
    if isinstance(value, (Decimal, int)) and not isinstance(value, bool):
        return float(value)
    return value


def same(want, got):
    if isinstance(want, (int, float)) and not isinstance(want, bool) and isinstance(got, float):
        return abs(want - got) <= 1e-9 * max(1.0, abs(want)) + 1e-4
    if isinstance(want, str) and isinstance(got, str):
        return want.rstrip(" ") == got.rstrip(" ")  # dbfread strips the padding, dbf keeps it
    if want in ("", None) and got in ("", None):
        return True
    return want == got


def check(reader, records):
    if len(records) != len(expected):
        failures.append(f"{reader}: {len(records)} records, expected {len(expected)}")
        return
    for recno, (want, got) in enumerate(zip(expected, records), start=1):
        for field, value in want.items():
            if field == "_recno":
                continue
            if field not in got:
                failures.append(f"{reader} record {recno}: no field {field}")
            elif not same(value, got[field]):
                failures.append(f"{reader} record {recno} {field}: expected {value!r}, got {got[field]!r}")


# dbfread: raw bytes for 895, else its own decoding by the code page mark.
encoding = "latin-1" if codepage == 895 else None
table = dbfread.DBF(table_path, encoding=encoding, raw=False, ignore_missing_memofile=False,
                    load=True)
records = []
for deleted, source in ((False, table.records), (True, table.deleted)):
    for r in source:
        d = {k.upper(): normal(v.encode("latin-1") if encoding and isinstance(v, str) else v)
             for k, v in r.items()}
        d["_deleted"] = deleted
        records.append(d)
# dbfread lists deleted records apart; put them back in record order by the expected flags.
ordered, live, dead = [], [r for r in records if not r["_deleted"]], [r for r in records if r["_deleted"]]
for want in expected:
    ordered.append((dead if want.get("_deleted") else live).pop(0) if (dead if want.get("_deleted") else live) else {})
check("dbfread", ordered)
if codepage != 895 and table.encoding.replace("-", "") != "cp%d" % codepage:
    failures.append(f"dbfread: encoding {table.encoding}")

# python3-dbf refuses the Kamenický mark: it reads a copy marked 437 (same bytes).
if codepage == 895:
    copy_path = table_path + ".437.dbf"
    with open(table_path, "rb") as f:
        data = bytearray(f.read())
    data[29] = 0x01
    with open(copy_path, "wb") as f:
        f.write(data)
    memo = table_path[:-4] + ".fpt"
    try:
        import shutil
        shutil.copyfile(memo, copy_path[:-4] + ".fpt")
    except FileNotFoundError:
        pass
    t = dbf.Table(copy_path)
else:
    t = dbf.Table(table_path)
t.open(dbf.READ_ONLY)
if codepage != 895 and not str(t.codepage).startswith("cp%d" % codepage):
    failures.append(f"dbf: code page {t.codepage}")
records = []
for r in t:
    d = {}
    for name in t.field_names:
        v = r[name]
        if codepage == 895 and isinstance(v, str):
            v = v.encode("cp437")
        d[name.upper()] = normal(v)
    d["_deleted"] = dbf.is_deleted(r)
    records.append(d)
t.close()
check("dbf", records)

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
