// What the report tests share: the demo layouts made by the build's own generator into a
// scratch directory, zarnrep and the readers we did not write (poppler's pdftotext and
// pdfinfo, python3-dbf) run as child processes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QJsonObject>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace report_test {

// Debian's python, which has python3-dbf.
inline const std::string kPython = "/usr/bin/python3";

std::string script(const std::string& name);
// The demo layouts, their picture and a customer table of `records` records in `dir`.
void make_demo(const std::string& dir, int records);
ChildResult zarnrep(const std::vector<std::string>& args);
// pdftotext -layout of the whole file, and the page count pdfinfo gives.
std::string pdf_text(const std::string& pdf);
int pdf_pages(const std::string& pdf);
// The records of a table (or a layout with its memo file) as python3-dbf reads them.
std::vector<QJsonObject> python_records(const std::string& table);
std::vector<QJsonObject> python_layout(const std::string& layout);
// Text of a 1250 file as UTF-8 (what python3-dbf and pdftotext speak).
std::string utf8_of_1250(const std::string& bytes);

}  // namespace report_test
