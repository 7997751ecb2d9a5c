#!/usr/bin/python3
# Layout and data tables read and written with python3-dbf, a DBF library we did not write.
#   layout_tables.py write-layout OUT.frx KIND   KIND: runs | unsupported
#       a report layout in the published report-table structure, with a field and a record
#       of our own that the report writer does not know (EXTRA, a comment record)
#   layout_tables.py records TABLE.dbf           the records as JSON lines
#   layout_tables.py dump LAYOUT.frx             the layout's records as JSON lines
# The report table's memo file is named after the layout (.frt), python3-dbf names it .fpt:
# the pair is written and read under those names in a scratch directory.
import json
import os
import shutil
import sys
import tempfile

import dbf

STRUCTURE = (
    "platform C(8); uniqueid C(10); timestamp N(10,0); objtype N(2,0); objcode N(3,0); "
    "name M; expr M; vpos N(9,3); hpos N(9,3); height N(9,3); width N(9,3); style M; "
    "picture M; order M; unique L; comment M; environ L; boxchar C(1); fillchar C(1); "
    "tag M; tag2 M; penred N(5,0); pengreen N(5,0); penblue N(5,0); fillred N(5,0); "
    "fillgreen N(5,0); fillblue N(5,0); pensize N(5,0); penpat N(5,0); fillpat N(5,0); "
    "fontface M; fontstyle N(3,0); fontsize N(3,0); mode N(3,0); ruler N(1,0); "
    "rulerlines N(1,0); grid L; gridv N(2,0); gridh N(2,0); float L; stretch L; "
    "stretchtop L; top L; bottom L; suptype N(1,0); suprest N(1,0); norepeat L; "
    "resetrpt N(2,0); pagebreak L; colbreak L; resetpage L; general N(3,0); spacing N(3,0); "
    "double L; swapheader L; swapfooter L; ejectbefor L; ejectafter L; plain L; summary L; "
    "addalias L; offset N(3,0); topmargin N(3,0); botmargin N(3,0); totaltype N(2,0); "
    "resettotal N(2,0); resoid N(3,0); curpos L; supalways L; supovflow L; suprpcol N(1,0); "
    "supgroup N(2,0); supvalchng L; supexpr M; user M; extra C(12)")

BAR = 2083.333


def write_layout(out, kind):
    scratch = tempfile.mkdtemp()
    path = os.path.join(scratch, "layout.dbf")
    table = dbf.Table(path, STRUCTURE, dbf_type="vfp")
    table.open(dbf.READ_WRITE)

    def add(**values):
        record = {"platform": "WINDOWS", "fontface": "Arial", "fontsize": 10, "penpat": 8,
                  "extra": "keep-me"}
        record.update(values)
        table.append(record)

    add(objtype=1, objcode=53, vpos=1)
    add(objtype=0, comment="written by python3-dbf", extra="comment-rec")
    add(objtype=9, objcode=1, height=3000)   # page header
    add(objtype=9, objcode=4, height=2000)   # detail
    add(objtype=5, expr='"Fixture header"', vpos=500, hpos=1000, height=1900, width=40000)
    detail_top = 3000 + BAR
    add(objtype=8, expr="meno", vpos=detail_top, hpos=1000, height=1900, width=30000)
    add(objtype=8, expr="suma", picture='"99999.99"', vpos=detail_top, hpos=40000, height=1900,
        width=15000, offset=1)
    if kind == "unsupported":
        add(objtype=10, expr="anything", vpos=detail_top, hpos=0, height=100, width=100)
    table.close()
    shutil.copy(path, out)
    shutil.copy(os.path.join(scratch, "layout.fpt"), out[:-1] + ("T" if out[-1] == "X" else "t"))
    shutil.rmtree(scratch)


def rows(path, memo=None):
    scratch = tempfile.mkdtemp()
    copy = os.path.join(scratch, "t.dbf")
    shutil.copy(path, copy)
    if memo:
        shutil.copy(memo, os.path.join(scratch, "t.fpt"))
    table = dbf.Table(copy)
    table.open(dbf.READ_ONLY)
    for record in table:
        out = {}
        for name in table.field_names:
            value = record[name]
            if isinstance(value, str):
                value = value.rstrip()
            elif value is not None and not isinstance(value, (int, float, bool)):
                value = str(value)
            out[name] = value
        out["_deleted"] = dbf.is_deleted(record)
        print(json.dumps(out, ensure_ascii=False))
    table.close()
    shutil.rmtree(scratch)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "write-layout":
        write_layout(sys.argv[2], sys.argv[3])
    elif command == "records":
        rows(sys.argv[2])
    elif command == "dump":
        layout = sys.argv[2]
        rows(layout, layout[:-1] + ("T" if layout[-1] == "X" else "t"))
    else:
        sys.exit("unknown command " + command)
