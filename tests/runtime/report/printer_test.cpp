// Printing by a printer's name: a private cupsd of the test's own, with a queue whose backend
// only keeps each job as a file, receives zarnrep's job; the job must be a PDF that poppler
// reads back.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/runtime/report/private_cups.h"
#include "tests/runtime/report/report_fixture.h"

namespace {

using namespace report_test;

class Cups : public ::testing::Test {
 protected:
  void SetUp() override { cups.start(); }
  void TearDown() override { cups.stop(); }
  PrivateCups cups;
};

TEST_F(Cups, PrintingByNameDeliversThePdfToTheQueue) {
  make_demo(cups.dir().path(), 30);
  ChildResult r = zarnrep({cups.dir().file("ZOZNAM.FRX"), "--printer", "zarn-sink", "--table",
                           cups.dir().file("ZAKAZNI.DBF"), "--order", "MESTO", "--set", "zahlavie=* tlač cez CUPS *"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  std::string pdf = cups.job();
  ASSERT_FALSE(pdf.empty()) << read_file_bytes(cups.dir().file("log/error_log"));
  EXPECT_EQ(read_file_bytes(pdf).substr(0, 5), "%PDF-");
  std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("* tlač cez CUPS *"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("Strana 1 z 1"), std::string::npos);
  for (const QJsonObject& rec : python_records(cups.dir().file("ZAKAZNI.DBF")))
    EXPECT_NE(text.find(rec["meno"].toString().toStdString()), std::string::npos);
}

// What the print system says of a queue becomes the run time's printer error; no job is left.
TEST_F(Cups, AQueueThatCannotTakeTheJobIsItsPrinterError) {
  make_demo(cups.dir().path(), 3);
  cups.add_queue("zarn-stopped");
  cups.add_queue("zarn-refusing");
  ChildResult stop = run_child("/usr/sbin/cupsdisable", {"zarn-stopped"});
  ASSERT_EQ(stop.exit_status, 0) << stop.err;
  ChildResult refuse = run_child("/usr/sbin/cupsreject", {"zarn-refusing"});
  ASSERT_EQ(refuse.exit_status, 0) << refuse.err;
  struct Case {
    const char* queue;
    const char* error;
  } cases[] = {
      {"zarn-none", "zarnrep: error 1957: Printer 'zarn-none' is no longer installed."},
      {"zarn-refusing", "zarnrep: error 1956: Access to printer 'zarn-refusing' is denied."},
      {"zarn-stopped", "zarnrep: error 125: Printer 'zarn-stopped' is not ready."},
  };
  for (const Case& c : cases) {
    ChildResult r =
        zarnrep({cups.dir().file("ZOZNAM.FRX"), "--printer", c.queue, "--table", cups.dir().file("ZAKAZNI.DBF")});
    EXPECT_EQ(r.exit_status, 1) << c.queue;
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(cups.dir().file("jobs")));
}

}  // namespace
