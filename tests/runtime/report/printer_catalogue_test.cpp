// The printer catalogue with a list of printers of our own: the name-part rule of the PDF
// drivers, the "(redirected" mark, the current printer apart from the default, and the file
// names the pseudo-printer "PDF" gives its jobs.
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/report/printer_catalogue.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace runtime::report;

struct Listed : ::testing::Test {
  void SetUp() override {
    use_printer_source(listed_printers({"HP LaserJet 4", "Bullzip PDF Printer", "PDFCreator (redirected 3)",
                                        "Software602 Print2PDF", "PDF Creator 2"},
                                       "HP LaserJet 4"));
  }
  void TearDown() override { use_printer_source(listed_printers({}, "")); }
};

TEST_F(Listed, DriversQualifyByTheirNamePartWithoutBlanksAndCase) {
  struct Case {
    const char* printer;
    int cnet;
    bool qualifies;
  } cases[] = {
      {"Software602 Print2PDF", 1, true},   {"software602print2pdf", 1, true},
      {"Software602 Print2PDF", 2, false},  {"PDFCreator (redirected 3)", 2, true},
      {"PDF Creator 2", 3, true},           {"PDFCreator (redirected 3)", 3, true},  // 3: any pdfcreator
      {"PDF Creator 2", 1, false},          {"Bullzip PDF Printer", 0, true},
      {"Bullzip PDF Printer", 7, true},     {"HP LaserJet 4", 0, false},
      {"HP LaserJet 4", 2, false},          {"PDF", 1, true},
      {"PDF", 2, true},                     {"PDF", 3, true},
      {"PDF", 9, true},                     {"pdf", 2, false},  // only the pseudo-printer itself
  };
  for (const Case& c : cases) EXPECT_EQ(qualifies_as_driver(c.printer, c.cnet), c.qualifies) << c.printer << " " << c.cnet;
}

TEST_F(Listed, RedirectedIsTheMarkInTheName) {
  EXPECT_TRUE(is_redirected("PDFCreator (redirected 3)"));
  EXPECT_TRUE(is_redirected("HP (Redirected 12)"));
  EXPECT_FALSE(is_redirected("HP LaserJet 4"));
  EXPECT_FALSE(is_redirected("redirected"));  // the mark is "(redirected"
}

TEST_F(Listed, PdfIsAlwaysInstalledAndLastTheCurrentPrinterStartsAtTheDefault) {
  std::vector<std::string> names = printer_names();
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names.back(), "PDF");
  EXPECT_TRUE(printer_installed("PDF"));
  EXPECT_FALSE(printer_installed("hp laserjet 4"));  // exact
  EXPECT_EQ(find_printer("  hp laserjet 4 "), "HP LaserJet 4");
  EXPECT_EQ(find_printer("Canon"), "");
  EXPECT_EQ(current_printer(), "HP LaserJet 4");
  set_current_printer("PDF");
  EXPECT_EQ(current_printer(), "PDF");
  EXPECT_EQ(default_printer(), "HP LaserJet 4");  // choosing never changes the system's default
  select_default_printer();
  EXPECT_EQ(current_printer(), "HP LaserJet 4");
}

TEST(PrinterCatalogue, WithoutSystemPrintersThePseudoPrinterIsTheDefault) {
  use_printer_source(listed_printers({}, ""));
  EXPECT_EQ(default_printer(), "PDF");
  EXPECT_EQ(current_printer(), "PDF");
  EXPECT_EQ(printer_names(), std::vector<std::string>{"PDF"});
}

TEST(PrinterCatalogue, PdfJobsAreNamedByLayoutAndMomentAndNeverOverwritten) {
  TempDir dir;
  set_pdf_directory(dir.path());
  std::string first = pdf_job_path("DMPOL01.FRX", "20261224-210501");
  EXPECT_EQ(first, dir.path() + "/DMPOL01-20261224-210501.pdf");
  std::ofstream(first) << "%PDF";
  EXPECT_EQ(pdf_job_path("C:\\ZARN\\OBR\\DMPOL01.FRX", "20261224-210501"),
            dir.path() + "/DMPOL01-20261224-210501-2.pdf");
  set_pdf_directory("");
}

}  // namespace
