// zarnrep as a user runs it, its PDF read back by poppler and its data by python3-dbf.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "tests/runtime/report/report_fixture.h"

namespace {

using namespace report_test;

std::string amount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

class DemoReport : public ::testing::Test {
 protected:
  void SetUp() override { make_demo(dir.path(), kRecords); }
  std::string layout() const { return dir.file("ZOZNAM.FRX"); }
  std::string table() const { return dir.file("ZAKAZNI.DBF"); }
  ChildResult run_pdf(const std::string& pdf, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {layout(), "--pdf", pdf, "--table", table(), "--order", "MESTO",
                                     "--set", "zahlavie=* ZARNDM-ZOZNAM.FRX * Demo firma *"};
    args.insert(args.end(), more.begin(), more.end());
    return zarnrep(args);
  }

  static constexpr int kRecords = 150;
  TempDir dir;
};

TEST_F(DemoReport, PdfShowsEveryRecordTheGroupSumsAndPageXOfN) {
  std::string pdf = dir.file("zoznam.pdf");
  ChildResult r = run_pdf(pdf);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string text = pdf_text(pdf);
  int pages = pdf_pages(pdf);
  ASSERT_GE(pages, 3) << "150 records fill several pages";

  std::map<std::string, double> sums;
  double total = 0;
  std::vector<QJsonObject> records = python_records(table());
  ASSERT_EQ(records.size(), size_t{kRecords});
  for (const QJsonObject& rec : records) {
    std::string meno = rec["meno"].toString().toStdString(), mesto = rec["mesto"].toString().toStdString();
    double suma = rec["suma"].toDouble();
    // Each record on a line of its own: name, street, town and amount.
    std::regex line(meno + R"( +)" + rec["ulica"].toString().toStdString() + " +" + mesto + " +" +
                    std::regex_replace(amount(suma), std::regex(R"(\.)"), R"(\.)") + "\n");
    EXPECT_TRUE(std::regex_search(text, line)) << meno;
    sums[mesto] += suma;
    total += suma;
  }
  ASSERT_EQ(sums.size(), 5u);
  for (const auto& [mesto, sum] : sums)
    EXPECT_TRUE(std::regex_search(text, std::regex("Spolu za mesto: +" + mesto + " +" + amount(sum) + "\n")))
        << mesto << " " << amount(sum);
  EXPECT_TRUE(std::regex_search(text, std::regex("Spolu: +" + amount(total) + "\n"))) << amount(total);
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(Počet zákazníkov: +150\n)")));
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(text.find("Strana " + std::to_string(page) + " z " + std::to_string(pages)), std::string::npos) << page;
  EXPECT_EQ(text.find("Strana " + std::to_string(pages + 1)), std::string::npos);
  EXPECT_NE(text.find("* ZARNDM-ZOZNAM.FRX * Demo firma *"), std::string::npos);
}

TEST_F(DemoReport, PageRangeGivesExactlyThosePagesNumberedAsInTheWhole) {
  std::string whole = dir.file("whole.pdf"), part = dir.file("part.pdf");
  ASSERT_EQ(run_pdf(whole).exit_status, 0);
  int pages = pdf_pages(whole);
  ChildResult r = run_pdf(part, {"--pages", "2-3"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(pdf_pages(part), 2);
  std::string text = pdf_text(part);
  std::string n = " z " + std::to_string(pages);
  EXPECT_EQ(text.find("Strana 1" + n), std::string::npos);
  EXPECT_NE(text.find("Strana 2" + n), std::string::npos);
  EXPECT_NE(text.find("Strana 3" + n), std::string::npos);
  EXPECT_EQ(text.find("Strana 4" + n), std::string::npos);
}

TEST_F(DemoReport, ForConditionAndHandedValuesReachTheLayout) {
  std::string pdf = dir.file("kosice.pdf");
  ChildResult r = run_pdf(pdf, {"--for", "mesto = 'Ko'", "--set", "print_1=Voľný riadok", "--set", "print_1_x=x"});
  // print_1_x is a logical the dialog hands over; a text there makes its print-when fail.
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("zarnrep: error 107:"), std::string::npos) << r.err;

  ASSERT_EQ(run_pdf(pdf, {"--for", "mesto = 'Ko'"}).exit_status, 0);
  std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("Mesto: Košice"), std::string::npos);
  EXPECT_EQ(text.find("Mesto: Bratislava"), std::string::npos);
  EXPECT_EQ(pdf_pages(pdf), 1);
  EXPECT_NE(text.find("Strana 1 z 1"), std::string::npos);
}

TEST_F(DemoReport, PlainTextHas65LinesOf200ColumnsAPageWithoutControlCharacters) {
  std::string out = dir.file("zoznam.txt"), pdf = dir.file("zoznam.pdf");
  ChildResult r = zarnrep({layout(), "--text", out, "--table", table(), "--order", "MESTO"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  ASSERT_EQ(run_pdf(pdf).exit_status, 0);
  std::string bytes = read_file_bytes(out);
  std::istringstream in(bytes);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    EXPECT_LE(line.size(), 200u) << "line " << lines + 1;
    for (unsigned char c : line) ASSERT_TRUE(c >= 0x20 && c != 0x7F) << "line " << lines + 1 << " byte " << int(c);
  }
  EXPECT_EQ(bytes.back(), '\n');
  EXPECT_EQ(lines % 65, 0);
  EXPECT_EQ(lines / 65, pdf_pages(pdf));
  std::string text = utf8_of_1250(bytes);
  for (const QJsonObject& rec : python_records(table()))
    EXPECT_NE(text.find(rec["meno"].toString().toStdString()), std::string::npos);
}

TEST_F(DemoReport, LabelsStandThreeAcross) {
  std::string pdf = dir.file("adresy.pdf");
  ChildResult r = zarnrep({dir.file("ADRESY.LBX"), "--pdf", pdf, "--table", table()});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  std::string text = pdf_text(pdf);
  std::vector<QJsonObject> records = python_records(table());
  // The first three customers side by side on one line, the fourth below them.
  std::string first = records[0]["meno"].toString().toStdString(), second = records[1]["meno"].toString().toStdString(),
              third = records[2]["meno"].toString().toStdString(), fourth = records[3]["meno"].toString().toStdString();
  EXPECT_TRUE(std::regex_search(text, std::regex(first + " +" + second + " +" + third + "\n"))) << text.substr(0, 400);
  EXPECT_FALSE(std::regex_search(text, std::regex(third + " +" + fourth)));
  for (const QJsonObject& rec : records) {
    std::string town = rec["psc"].toString().toStdString() + " " + rec["mesto"].toString().toStdString();
    EXPECT_NE(text.find(town), std::string::npos) << town;
  }
}

TEST(PythonLayout, PublishedStructureWrittenByPythonRuns) {
  TempDir dir;
  make_demo(dir.path(), 5);
  std::string layout = dir.file("FIXTURE.FRX"), pdf = dir.file("fixture.pdf");
  ChildResult w = run_child(kPython, {script("layout_tables.py"), "write-layout", layout, "runs"});
  ASSERT_EQ(w.exit_status, 0) << w.err;
  ChildResult r = zarnrep({layout, "--pdf", pdf, "--table", dir.file("ZAKAZNI.DBF")});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("Fixture header"), std::string::npos);
  for (const QJsonObject& rec : python_records(dir.file("ZAKAZNI.DBF")))
    EXPECT_TRUE(std::regex_search(text, std::regex(rec["meno"].toString().toStdString() + " +" +
                                                   amount(rec["suma"].toDouble()))));
}

TEST(PythonLayout, UnsupportedObjectKindIsItsNumberedErrorNamingLayoutAndRecord) {
  TempDir dir;
  make_demo(dir.path(), 5);
  std::string layout = dir.file("UNSUP.FRX"), pdf = dir.file("unsup.pdf");
  ASSERT_EQ(run_child(kPython, {script("layout_tables.py"), "write-layout", layout, "unsupported"}).exit_status, 0);
  ChildResult r = zarnrep({layout, "--pdf", pdf, "--table", dir.file("ZAKAZNI.DBF")});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.err, "zarnrep: error 1881: Report layout 'UNSUP.FRX' holds an object of a kind the report writer "
                   "does not run. (UNSUP.FRX record 8: object type 10)\n");
}

TEST(ZarnrepCommandLine, FailuresAreOneErrorLine) {
  TempDir dir;
  make_demo(dir.path(), 3);
  std::string frx = dir.file("ZOZNAM.FRX"), dbf = dir.file("ZAKAZNI.DBF"), pdf = dir.file("x.pdf");
  struct Case {
    std::vector<std::string> args;
    std::string starts;
  } cases[] = {
      {{frx, "--table", dbf}, "zarnrep: error 11: "},
      {{frx, "--pdf", pdf}, "zarnrep: error 11: "},
      {{frx, "--pdf", pdf, "--text", pdf, "--table", dbf}, "zarnrep: error 11: "},
      {{frx, "--pdf", pdf, "--table", dbf, "--pages", "3-2"}, "zarnrep: error 11: "},
      {{frx, "--pdf", pdf, "--table", dbf, "--set-number", "x=abc"}, "zarnrep: error 11: "},
      {{frx, "--pdf", pdf, "--table", dbf, "--order", "MESTO", "--pages", "5-6"}, "zarnrep: error 11: "},
      {{dir.file("NONE.FRX"), "--pdf", pdf, "--table", dbf}, "zarnrep: error 1: "},
      {{frx, "--pdf", pdf, "--table", dir.file("NONE.DBF")}, "zarnrep: error 1: "},
      {{frx, "--pdf", pdf, "--table", dbf, "--order", "NOTAG"}, "zarnrep: error 1683: "},
      {{frx, "--pdf", pdf, "--table", dbf, "--for", "mesto = "}, "zarnrep: error 10: "},
      {{frx, "--printer", "no-such-printer", "--table", dbf}, "zarnrep: error 1957: "},
  };
  for (const Case& c : cases) {
    ChildResult r = zarnrep(c.args);
    EXPECT_EQ(r.exit_status, 1) << c.starts;
    EXPECT_EQ(r.err.rfind(c.starts, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A failed run leaves no output behind, not even an empty document.
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
