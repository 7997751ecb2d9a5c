#!/usr/bin/python3
"""Tables written by python3-dbf, read back through dbftool: the engine must show exactly the
values python3-dbf was given.

usage: foreign_writes.py DBFTOOL DIRECTORY   (exit 0 when every value matches)
"""
import datetime
import json
import os
import subprocess
import sys
from decimal import Decimal

import dbf

dbftool, directory = sys.argv[1], sys.argv[2]
failures = []

ALL_TYPES = ("meno C(20); suma N(10,2); kurz F(12,4); datum D; plati L; cas T; pozn M; "
             "pocet I; cena Y; podiel B")
ALL_ROWS = [
    ("Žluťoučký kůň", 12.5, 3.1416, datetime.date(2024, 2, 29), True,
     datetime.datetime(2024, 1, 2, 3, 4, 5), "dlhý ľščťžýáíé\r\ndruhý riadok", -7,
     Decimal("12.3456"), 0.1),
    ("Ďateľ", -99999.99, -0.5, datetime.date(1900, 1, 1), False,
     datetime.datetime(1999, 12, 31, 23, 59, 59), "x" * 3000, 2147483646, Decimal("-0.0001"), -1e100),
    None,  # a blank record
]
SHORT = "meno C(20); suma N(10,2); datum D; plati L; pozn M"
SHORT_ROWS = [("Čučoriedka ťahá", -3.25, datetime.date(1999, 12, 31), False, "pamäť ôsmich"),
              ("", 0, None, None, "")]

TABLES = [
    # name, dbf_type, codepage, layout, rows, deleted record numbers
    ("vfp1250", "vfp", "cp1250", ALL_TYPES, ALL_ROWS, [2]),
    ("vfp852", "vfp", "cp852", SHORT, SHORT_ROWS, []),
    ("fox852", "fp", "cp852", SHORT, SHORT_ROWS, [1]),
    ("db3", "db3", "ascii", "meno C(20); suma N(10,2); datum D; plati L; pozn M",
     [("plain", 1, datetime.date(2001, 2, 3), True, "memo of a DBT file")], []),
]


def expected_value(kind, width, value):
    if kind == "C":
        return (value or "").ljust(width)
    if kind in "NFIYB":
        return None if value is None else float(value)
    if kind == "D":
        return value.isoformat() if value else ""
    if kind == "T":
        return value.isoformat(timespec="seconds") if value else ""
    if kind == "L":
        return value
    return value or ""


def same(expected, actual, kind):
    if kind in "NFIYB" and expected is not None and actual is not None:
        return abs(expected - actual) <= 1e-9 * max(1.0, abs(expected)) + (1e-4 if kind == "Y" else 0)
    if kind in "IYB" and expected is None:
        return actual == 0  # binary numbers have no blank
    return expected == actual


for name, dbf_type, codepage, layout, rows, deleted in TABLES:
    path = os.path.join(directory, name + ".dbf")
    table = dbf.Table(path, layout, dbf_type=dbf_type, codepage=codepage)
    table.open(dbf.READ_WRITE)
    for row in rows:
        if row is None:
            table.append()
        else:
            table.append(row)
    for recno in deleted:
        dbf.delete(table[recno - 1])
    fields = [(f.upper(), table.field_info(f)) for f in table.field_names]
    table.close()

    out = subprocess.run([dbftool, "dump", path], capture_output=True, text=True)
    if out.returncode != 0:
        failures.append(f"{name}: dbftool failed: {out.stderr.strip()}")
        continue
    records = [json.loads(line) for line in out.stdout.splitlines()]
    if len(records) != len(rows):
        failures.append(f"{name}: {len(records)} records, expected {len(rows)}")
        continue
    for recno, (row, record) in enumerate(zip(rows, records), start=1):
        if record["_recno"] != recno or record["_deleted"] != (recno in deleted):
            failures.append(f"{name} record {recno}: _recno/_deleted {record['_recno']}/{record['_deleted']}")
        for i, (field, info) in enumerate(fields):
            kind = chr(info.field_type) if isinstance(info.field_type, int) else str(info.field_type)
            kind = kind[0]
            value = None if row is None else row[i]
            want = expected_value(kind, info.length, value)
            got = record.get(field, "<missing>")
            if not same(want, got, kind):
                failures.append(f"{name} record {recno} {field} ({kind}): expected {want!r}, got {got!r}")

    info = json.loads(subprocess.run([dbftool, "info", path], capture_output=True, text=True).stdout)
    want_cp = {"cp1250": 1250, "cp852": 852, "ascii": 0}[codepage]
    if info["codepage"] != want_cp:
        failures.append(f"{name}: codepage {info['codepage']}, expected {want_cp}")
    if [f["name"] for f in info["fields"]] != [f for f, _ in fields]:
        failures.append(f"{name}: fields {info['fields']}")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
