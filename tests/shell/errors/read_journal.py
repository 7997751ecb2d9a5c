#!/usr/bin/python3
"""The error journal as python3-dbf reads it: one line per record, its fields in table order
separated by TAB, texts in UTF-8 without trailing blanks, dates as YYYY-MM-DD, logicals T or F.

usage: read_journal.py XJOURNAL.DBF
"""
import sys

import dbf

table = dbf.Table(sys.argv[1])
table.open(dbf.READ_ONLY)
for record in table:
    row = []
    for name in table.field_names:
        value = record[name]
        if isinstance(value, bool):
            value = "T" if value else "F"
        elif isinstance(value, str):
            value = value.rstrip()
        elif value is None:
            value = ""
        elif hasattr(value, "isoformat"):
            value = value.isoformat() if value else ""
        else:
            value = "%g" % value
        row.append(value)
    print("\t".join(row))
table.close()
