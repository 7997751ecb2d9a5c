#include "tests/runtime/report/report_fixture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QString>
#include <sstream>

#include "runtime/ui/cp1250.h"

namespace report_test {

namespace {

std::vector<QJsonObject> json_lines(const ChildResult& r) {
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<QJsonObject> out;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    out.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
  return out;
}

}  // namespace

std::string script(const std::string& name) { return std::string(ZARN_SOURCE_DIR) + "/tests/runtime/report/" + name; }

void make_demo(const std::string& dir, int records) {
  ChildResult r = run_child(bin_path("demo_layouts"), {dir, std::to_string(records)});
  ASSERT_EQ(r.exit_status, 0) << r.err;
}

ChildResult zarnrep(const std::vector<std::string>& args) { return run_child(bin_path("zarnrep"), args); }

std::string pdf_text(const std::string& pdf) {
  ChildResult r = run_child("/usr/bin/pdftotext", {"-layout", pdf, "-"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

int pdf_pages(const std::string& pdf) {
  ChildResult r = run_child("/usr/bin/pdfinfo", {pdf});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  size_t at = r.out.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 6));
}

std::vector<QJsonObject> python_records(const std::string& table) {
  return json_lines(run_child(kPython, {script("layout_tables.py"), "records", table}));
}

std::vector<QJsonObject> python_layout(const std::string& layout) {
  return json_lines(run_child(kPython, {script("layout_tables.py"), "dump", layout}));
}

std::string utf8_of_1250(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char32_t u = zarn::text::cp1250_to_unicode(c);
    out += QString::fromUcs4(&u, 1).toStdString();
  }
  return out;
}

}  // namespace report_test
