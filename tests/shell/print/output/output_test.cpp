// The destinations of a layout: the pseudo-printer "PDF" with a page range and the header
// lines, the printer file and plain text under the file rules, labels three across, and the
// module's hooks around the output.
#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "runtime/error/runtime_error.h"
#include "runtime/report/preview_window.h"
#include "runtime/report/printer_catalogue.h"
#include "runtime/ui/forms.h"
#include "shell/core/installation_settings.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/errors/zarn_err.h"
#include "shell/print/output/output_file.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"
#include "tests/runtime/report/private_cups.h"
#include "tests/runtime/report/report_fixture.h"
#include "tests/shell/print/output/output_fixture.h"
#include "tests/support/child_process.h"

namespace {

using namespace output_test;
using zarn::expr::Value;
using zarn::print::LayoutKind;
namespace fs = std::filesystem;

std::string pdf_pages_text(const std::string& pdf, int first, int last) {
  ChildResult r = run_child("/usr/bin/pdftotext",
                            {"-layout", "-f", std::to_string(first), "-l", std::to_string(last), pdf, "-"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return r.out;
}

std::vector<std::string> polozky(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = 0; (at = text.find("Polozka ", at)) != std::string::npos; at += 11) out.push_back(text.substr(at, 11));
  return out;
}

class Output : public OutputTest {
 protected:
  void open_long_table() {
    write_long_table(reports_host() + "/VELA.DBF", 120);
    zarn::core::work_areas().use(reports_host() + "/VELA.DBF", {.alias = "VELA"});
    write_list_layout(reports_host() + "/VELA.FRX");
    set_text("als", "vela");
    set_text("meno_obrazu", "VELA.FRX");
  }
};

TEST_F(Output, APageRangeGivesThosePagesOfTheWholeReportWithTheHeaderLines) {
  open_long_table();
  set("print_1_x", Value::boolean(true));
  set_text("print_1", "Prvý riadok hlavičky");
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  std::string whole = new_pdf();
  int pages = report_test::pdf_pages(whole);
  ASSERT_GE(pages, 3);
  EXPECT_EQ(polozky(pdf_pages_text(whole, 1, pages)).size(), 120u);

  set("str_od", Value::numeric(2, 0));
  set("str_do", Value::numeric(3, 0));
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  std::string range = new_pdf();
  EXPECT_EQ(report_test::pdf_pages(range), 2);
  std::string text = report_test::pdf_text(range);
  EXPECT_EQ(polozky(text), polozky(pdf_pages_text(whole, 2, 3)));
  EXPECT_NE(text.find("Strana 2"), std::string::npos);
  EXPECT_EQ(text.find("Strana 1\n"), std::string::npos);
  EXPECT_NE(text.find("Prvý riadok hlavičky"), std::string::npos);
  EXPECT_NE(text.find(" * ZARNDM-VELA.FRX * "), std::string::npos) << text.substr(0, 300);
  // The job is named after the layout and its moment; the second job of a second gets "-2".
  std::string name = fs::path(range).filename().string();
  EXPECT_EQ(name.substr(0, 5), "VELA-");
  EXPECT_EQ(name.find_first_not_of("0123456789", 5), 13u) << name;  // yyyymmdd
  EXPECT_EQ(name[13], '-');
  EXPECT_EQ(name.find_first_not_of("0123456789", 14), 20u) << name;  // hhmmss
  EXPECT_TRUE(name.substr(20) == ".pdf" || name.substr(20) == "-2.pdf") << name;
}

TEST_F(Output, APageRangeBeyondTheReportPrintsNothingAndSaysSo) {
  set("str_od", Value::numeric(5, 0));
  for (bool counted : {false, true}) {
    zarn::MessBoxSeam::reset();
    set("ci_pocet_stran", Value::boolean(counted));
    zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
    EXPECT_TRUE(pdfs().empty());
    ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u) << counted;
    EXPECT_EQ(zarn::MessBoxSeam::calls().back().title, zarn::t1250("Chyba pri tlači"));
  }
}

TEST_F(Output, LabelsStandThreeAcrossByTheirPositions) {
  set_text("meno_obrazu", "STITKY.LBX");
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kLabel);
  std::vector<Word> words = pdf_words(new_pdf());
  auto at = [&](const std::string& text) {
    for (const Word& w : words)
      if (w.text == text) return w;
    ADD_FAILURE() << "no word " << text;
    return Word{};
  };
  // Scope 1: every record but the sum row, three to a row.
  Word first = at("Jablko"), second = at("Hruška"), third = at("Slivka"), fourth = at("Marhuľa");
  EXPECT_NEAR(first.y, second.y, 0.5);
  EXPECT_NEAR(second.y, third.y, 0.5);
  EXPECT_LT(first.x, second.x);
  EXPECT_LT(second.x, third.x);
  // 2.5 inches from label to label (2.4 wide, 0.1 apart), 72 points an inch.
  EXPECT_NEAR(second.x - first.x, 180, 1);
  EXPECT_NEAR(third.x - second.x, 180, 1);
  EXPECT_NEAR(fourth.x, first.x, 0.5);
  EXPECT_NEAR(fourth.y - first.y, 72, 1);  // the next row, one label (1 inch) lower
}

TEST_F(Output, FileDestinationsFollowTheNameRules) {
  struct Case {
    const char* name;
    const char* workspace;
    const char* file;
  } cases[] = {
      {"  zoznam.txt ", "C:\\ZARN\\W\\", "C:\\ZARN\\W\\zoznam.txt"},
      {"D:zoznam.txt", "C:\\ZARN\\W\\", "D:zoznam.txt"},
      {"C:\\TMP\\Z.TXT", "C:\\ZARN\\W\\", "C:\\TMP\\Z.TXT"},
      {"\\TMP\\Z.TXT", "C:\\ZARN\\W\\", "\\TMP\\Z.TXT"},
      {"VYSTUP\\Z.TXT", "C:\\ZARN\\W\\", "C:\\ZARN\\W\\VYSTUP\\Z.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(zarn::print::output_file_name(c.name, c.workspace), c.file) << c.name;

  // Plain text into a directory that does not exist yet: made, then the file; a second time
  // the user is asked, and "Nie" keeps the first file.
  set_text("print_subor1", "VYSTUP\\ZOZNAM.TXT");
  zarn::print::tlaczac(zarn::print::kTlacAscii, LayoutKind::kReport);
  std::string file = work_host() + "/vystup/zoznam.txt";  // new names are made in lower case
  ASSERT_TRUE(fs::exists(file));
  std::string text = report_test::utf8_of_1250(read_file_bytes(file));
  EXPECT_EQ(items_in(text), (std::vector<std::string>{"Jablko", "Hruška", "Slivka", "Marhuľa", "Broskyňa"}));
  write_file_bytes(file, "prvy");
  zarn::MessBoxSeam::answer_next(7);
  zarn::print::tlaczac(zarn::print::kTlacAscii, LayoutKind::kReport);
  EXPECT_EQ(read_file_bytes(file), "prvy");
  EXPECT_EQ(zarn::MessBoxSeam::calls().back().title, zarn::t1250("Tlač do súboru"));
  zarn::MessBoxSeam::answer_next(6);
  set("ako_tl", Value::numeric(2, 0));
  zarn::print::tlaczac(zarn::print::kTlacFile, LayoutKind::kReport);
  EXPECT_EQ(items_in(report_test::pdf_text(file)), (std::vector<std::string>{"Hruška", "Marhuľa"}));
}

// The hook of the module's procedure file, which records its calls.
struct Hook {
  std::vector<std::string> calls;
  std::unique_ptr<zarn::core::ModuleProcedures> procs;
  Hook(const std::string& procedure, bool cancel = false) {
    procs = std::make_unique<zarn::core::ModuleProcedures>("DM");
    procs->add(procedure, [this, cancel](std::span<const Value> a) {
      calls.push_back(std::string(a[0].logical ? "T" : "F") + std::to_string(static_cast<int>(a[1].number)) + ":" + a[2].text);
      if (cancel) zarn::publics().vars.set("pocitaj_dal", Value::boolean(false));
    });
  }
};

TEST_F(Output, TheHookIsCalledAroundRealOutputAndMayCancelIt) {
  set_text("proc_vytlac", "dmtlac");
  {
    Hook hook("dmtlac.vytlacene");
    zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"F1:", "T1:"}));
    EXPECT_EQ(pdfs().size(), 1u);
  }
  {
    Hook hook("dmtlac.vytlacene", true);
    zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"F1:"}));
    EXPECT_EQ(pdfs().size(), 1u) << "cancelled: nothing printed";
  }
  // Labels call the hook of app_name + "_label" before every output, after it only with
  // proc_vytlac.
  set_text("meno_obrazu", "STITKY.LBX");
  zarn::publics().vars.release("proc_vytlac");
  Hook labels("dm_label.vytlacene");
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kLabel);
  EXPECT_EQ(labels.calls, (std::vector<std::string>{"F1:"}));
  EXPECT_EQ(pdfs().size(), 2u);
}

// A layout whose run fails as the printer's driver does: the error handler passes over it
// silently (err_opak), the failure is still told, and the module never hears "printed".
TEST_F(Output, ADriverFailureIsReportedAndNotCountedAsPrinted) {
  if (!zarn::core::procedures().registered("zarn_err")) zarn::errors::install_error_handler();
  zarn::core::run_functions().add("zlyhaj", 0, 0, [](zarn::expr::Context&, std::span<const Value>, Value&) {
    throw runtime::RuntimeError(runtime::error::kPrinterDriver, "driver", "HP");
  });
  write_list_layout(reports_host() + "/ZLE.FRX", 0.25, "zlyhaj()");
  set_text("meno_obrazu", "ZLE.FRX");
  set_text("proc_vytlac", "dmtlac");
  Hook hook("dmtlac.vytlacene");
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  EXPECT_EQ(hook.calls, (std::vector<std::string>{"F1:"}));
  EXPECT_TRUE(pdfs().empty());
  ASSERT_FALSE(zarn::MessBoxSeam::calls().empty());
  EXPECT_EQ(zarn::MessBoxSeam::calls().back().lines[0], zarn::t1250("Tlač sa nepodarila."));

  // The PDF printer's directory of the settings cannot be made (a file of that name is in the
  // way): error 124, the handler's own box.
  zarn::MessBoxSeam::reset();
  hook.calls.clear();
  set_text("meno_obrazu", "ZOZNAM.FRX");
  write_file_bytes(tmp.file("pdfjobs"), "not a directory");
  zarn::core::InstallationSettings settings;
  settings.drives = {{"C", tmp.path()}};
  settings.pdf_directory = "C:\\PDFJOBS";
  zarn::core::apply_settings(zarn::publics(), settings);
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  settings.pdf_directory.clear();
  zarn::core::apply_settings(zarn::publics(), settings);
  EXPECT_EQ(hook.calls, (std::vector<std::string>{"F1:"}));
  EXPECT_TRUE(pdfs().empty());
  ASSERT_FALSE(zarn::MessBoxSeam::calls().empty());
  EXPECT_EQ(zarn::MessBoxSeam::calls().back().lines[0], zarn::t1250("Tlačiareň nie je prístupná."));
  zarn::core::run_functions().remove("zlyhaj");
}

TEST_F(Output, AnIncompletePairIsToldAndNothingRuns) {
  fs::remove(reports_host() + "/ZOZNAM.FRT");
  set_text("proc_vytlac", "dmtlac");
  Hook hook("dmtlac.vytlacene");
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  EXPECT_TRUE(hook.calls.empty());
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  const zarn::MessBoxCall& box = zarn::MessBoxSeam::calls()[0];
  EXPECT_EQ(box.lines[0], zarn::t1250("Zvolený obraz zatiaľ nie je k dispozícii."));
  EXPECT_EQ(box.lines[2], zarn::publics().pathik(4) + "OBRAZY\\ZOZNAM.FRX");
  EXPECT_EQ(box.code, 64);
}

}  // namespace

namespace {

// The preview runs as a modal form: a report's preview prints to the current printer (here the
// pseudo-printer), a label preview only shows.
TEST_F(Output, ThePreviewPrintsToTheCurrentPrinterAndTheLabelPreviewOnlyShows) {
  int pages = 0;
  bool printable = false;
  zarn::ui::ModalScript::push([&](QDialog& preview) {
    EXPECT_EQ(preview.objectName(), "tlac_preview");
    pages = static_cast<runtime::report::PreviewWindow&>(preview).page_count();
    fs::create_directories(ZARN_TEST_ARTIFACTS);
    EXPECT_TRUE(preview.grab().save(QString(ZARN_TEST_ARTIFACTS) + "/print-preview.png"));
    auto* print = preview.findChild<QPushButton*>("print");
    printable = print && print->isVisible();
    if (printable) QTest::mouseClick(print, Qt::LeftButton);
    preview.accept();
  });
  zarn::print::tlaczac(zarn::print::kTlacPreview, LayoutKind::kReport);
  EXPECT_EQ(pages, 1);
  ASSERT_TRUE(printable);
  EXPECT_EQ(items_in(report_test::pdf_text(new_pdf())).size(), 5u);

  set_text("meno_obrazu", "STITKY.LBX");
  set("tl_panel", Value::boolean(true));
  zarn::ui::ModalScript::push([&](QDialog& preview) {
    auto* print = preview.findChild<QPushButton*>("print");
    printable = print && print->isVisible();
    preview.accept();
  });
  zarn::print::tlaczac(zarn::print::kTlacPreview, LayoutKind::kLabel);
  EXPECT_FALSE(printable) << "the printer panel plays no part";
  EXPECT_EQ(pdfs().size(), 1u);
}

}  // namespace

namespace {

// Printing to printers of the print system: a private cupsd with queues that take the job, refuse
// it, or are gone by the time of the job.
class ThroughCups : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    cups.start();
    cups.add_queue("zarn-refusing");
    ASSERT_EQ(run_child("/usr/sbin/cupsreject", {"zarn-refusing"}).exit_status, 0);
    ASSERT_EQ(run_child("/usr/sbin/lpadmin", {"-d", "zarn-sink"}).exit_status, 0);  // the system's default
    runtime::report::use_printer_source(runtime::report::system_printers());
    if (!zarn::core::procedures().registered("zarn_err")) zarn::errors::install_error_handler();
    if (!zarn::core::procedures().registered("tlac_predvolena")) zarn::print::register_output_procedures();
    set_text("proc_vytlac", "dmtlac");
  }
  void TearDown() override {
    cups.stop();
    OutputTest::TearDown();
  }
  report_test::PrivateCups cups;
};

TEST_F(ThroughCups, TheJobReachesTheQueueAndARefusingOneIsReportedNotPrinted) {
  Hook hook("dmtlac.vytlacene");
  runtime::report::set_current_printer("zarn-sink");
  set("ako_tl", Value::numeric(2, 0));
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  std::string job = cups.job();
  ASSERT_FALSE(job.empty()) << read_file_bytes(cups.dir().file("log/error_log"));
  EXPECT_EQ(items_in(report_test::pdf_text(job)), (std::vector<std::string>{"Hruška", "Marhuľa"}));
  EXPECT_EQ(hook.calls, (std::vector<std::string>{"F1:", "T1:"}));
  fs::remove(job);

  struct Case {
    const char* printer;
    const char* first_line;  // of the error handler's box
    const char* current_after;
  } cases[] = {
      {"zarn-refusing", "Windows odmietol prístup k tlačiarni.", "zarn-refusing"},
      {"zarn-gone", "Zrejme došlo k zmene tlačiarní.", "zarn-sink"},  // the default again
  };
  for (const Case& c : cases) {
    hook.calls.clear();
    zarn::MessBoxSeam::reset();
    runtime::report::set_current_printer(c.printer);
    zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"F1:"})) << c.printer << ": never told it was printed";
    ASSERT_FALSE(zarn::MessBoxSeam::calls().empty()) << c.printer;
    EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[0], zarn::t1250(c.first_line));
    EXPECT_EQ(zarn::MessBoxSeam::calls()[0].title, zarn::t1250("TLAČ"));
    EXPECT_EQ(runtime::report::current_printer(), c.current_after);
  }
  EXPECT_TRUE(fs::is_empty(cups.dir().file("jobs")));
}

}  // namespace

namespace {

// With the module's ci_pocet_stran the pages are counted first (into pocetstr.tmp in the
// workspace), so that a layout can show "of N"; _no27 is false only while counting.
TEST_F(Output, CountedPagesReachTheLayoutAndHandOverGoesToTheModule) {
  write_long_table(reports_host() + "/VELA.DBF", 120);
  zarn::core::work_areas().use(reports_host() + "/VELA.DBF", {.alias = "VELA"});
  write_list_layout(reports_host() + "/VELA.FRX", 0.25, "\"z \" + ALLTRIM(STR(pocet_stran))");
  set_text("als", "vela");
  set_text("meno_obrazu", "VELA.FRX");
  set("ci_pocet_stran", Value::boolean(true));
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  std::string pdf = new_pdf();
  int pages = report_test::pdf_pages(pdf);
  ASSERT_GE(pages, 3);
  std::string text = report_test::pdf_text(pdf);
  // pdftotext may join "z" and the number.
  const std::string count = std::to_string(pages);
  EXPECT_TRUE(text.find("z " + count + "\n") != std::string::npos || text.find("z" + count + "\n") != std::string::npos)
      << text.substr(0, 400);
  EXPECT_TRUE(zarn::publics().disk().exists(zarn::publics().pathik(4) + "POCETSTR.TMP"));
  EXPECT_EQ(zarn::logical(zarn::publics().vars, "_no27"), std::optional<bool>(true));

  // With net the layout's full path goes to the module's app_name + "_nanet", nothing is printed.
  std::vector<std::string> handed;
  zarn::core::ModuleProcedures module("DM");
  module.add("dm_nanet", [&](std::span<const Value> a) { handed.push_back(a[0].text); });
  set("net", Value::boolean(true));
  zarn::print::tlaczac(zarn::print::kTlacAscii, LayoutKind::kReport);
  EXPECT_EQ(handed, std::vector<std::string>{zarn::publics().pathik(4) + "OBRAZY\\VELA.FRX"});
  EXPECT_EQ(pdfs().size(), 1u);
}

}  // namespace

namespace {

// With the printer panel the system's printer dialog comes first, on the current printer; its
// OK prints there, its cancel prints nothing and the module is not told it printed.
TEST_F(ThroughCups, ThePrinterPanelStartsOnTheCurrentPrinter) {
  Hook hook("dmtlac.vytlacene");
  runtime::report::set_current_printer("zarn-sink");
  set("tl_panel", Value::boolean(true));
  QString offered;
  zarn::ui::ModalScript::push([&](QDialog& panel) {
    offered = static_cast<QPrintDialog&>(panel).printer()->printerName();
    panel.reject();
  });
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  EXPECT_EQ(offered, "zarn-sink");
  EXPECT_EQ(hook.calls, (std::vector<std::string>{"F1:"}));
  EXPECT_TRUE(fs::is_empty(cups.dir().file("jobs")));

  hook.calls.clear();
  zarn::ui::ModalScript::push([](QDialog& panel) { panel.accept(); });
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  std::string job = cups.job();
  ASSERT_FALSE(job.empty());
  EXPECT_EQ(items_in(report_test::pdf_text(job)).size(), 5u);
  EXPECT_EQ(hook.calls, (std::vector<std::string>{"F1:", "T1:"}));
}

}  // namespace
