// The print dialog and the label dialog driven through their real forms with keys: the chosen
// layout, scope, interval, page range and header lines stored in the type's record and
// remembered in the next call, the printer of a PDF print given back however the dialog
// closes, the memory file taking only print_ variables, the fixed entries and the start's
// messages, and what the label dialog has otherwise.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>

#include "runtime/expr/mem_file.h"
#include "runtime/report/printer_catalogue.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/page_frame.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/forms/choice_controls.h"
#include "shell/forms/text_entry.h"
#include "shell/print/dialog/printer_choice.h"
#include "shell/util/text.h"
#include "shell/util/variables.h"
#include "tests/shell/print/dialog/dialog_fixture.h"

namespace print_test {
namespace {

using zarn::Value;
namespace rp = runtime::report;

// For comparing widget texts, which are QStrings; message box lines are std::strings and are
// compared through zarn::t1250 instead.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }
// While a dialog runs, its private choices such as meno_obrazu are found here too; they are gone
// once the call returns, so a script has to read them before it closes the form.
zarn::Variables& vars() { return zarn::publics().vars; }

// Types a text into a box from its start, as a user who entered it.
void type_into(QWidget* box, const QString& text) {
  // The focus change is processed before the first key, so that whatever the box does on receiving
  // the focus cannot disturb the typed text.
  box->setFocus();
  QApplication::processEvents();
  for (QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(box, c.toLatin1());
      continue;
    }
    // QTest::keyClick takes a plain char, so a letter such as the "š" of "Košice" is sent as a
    // hand-made press and release that carry the letter in the event's text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
  }
  // Tab leaves the box, and leaving is what the callers rely on: the corrected and stored values
  // they check right afterwards are those of a finished entry.
  QTest::keyClick(box, Qt::Key_Tab);
}

// Index 0 has the layout list and scope, 1 the page range, header lines and printer choice, 2 the
// copying of a layout. Switch before typing into a box, since Qt gives a widget on a hidden page
// no focus until it is shown.
void page(QDialog& form, int index) { named<zarn::ui::PageFrame>(form, "pgfr_cl")->setCurrentIndex(index); }

// KONIEC by keys: Esc puts the focus there, Space presses it.
void koniec(QDialog& form) {
  if (!QApplication::focusWidget()) {
    // Offscreen, a window is not activated again when a form over it closes.
    form.activateWindow();
    // A failed ASSERT returns from this helper only. The calling script goes on, so later
    // expectations in it may fail as a consequence.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // Shows that Esc only moved the focus and did not close the form; the closing is left to the
  // button.
  ASSERT_EQ(QApplication::focusWidget(), named<QPushButton>(form, "ne"));
  QTest::keyClick(named<QPushButton>(form, "ne"), Qt::Key_Space);
}

// The common start of the tests: type 1 with the prefix ttpol, no stored layout, and two listed
// layouts whose files exist. A test that needs another type or list writes its own over these.
class PrintDialog : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    types({{1, "ttpol"}});
    entries("TLAC_ZOZ.DBF", {{"TTPOL01.FRX", "Zoznam položiek"}, {"TTPOL02.FRX", "Zoznam so sumou"}});
    layout("TTPOL01.FRX");
    layout("TTPOL02.FRX");
    // This marker makes the dialog show the entries of TLAC_ZOZ.DBF. A type without one, like
    // ttsuma below, shows the files of the report directory instead.
    marker("TTPOL.FRO");
  }
};

// Without a stored layout the printer panel is on: the system's printer dialog comes before
// the output, and is cancelled here.
void cancel_printer_panel() {
  // Queues a script for the next modal form, so it must be called before the key that opens the
  // panel: that key press does not return until the panel is closed.
  zarn::ui::ModalScript::push([](QDialog& panel) { panel.reject(); });
}

// The first run makes the choices by keys and checks the variables, then the stored record; the
// second run opens the dialog anew and expects the same choices in the widgets.
TEST_F(PrintDialog, ChoicesAreStoredInTheTypeRecordAndRememberedInTheNextCall) {
  bool shown = false;
  run([&](QDialog& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), q("TLAČ DOKUMENTU"));
    auto* list = named<QListWidget>(form, "zoznam");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), q("Zoznam položiek"));
    // From the first row to TTPOL02.FRX, so that the remembered row 1 differs from the row a fresh
    // dialog would start on.
    QTest::keyClick(list, Qt::Key_Down);
    // The buttons count from 0 and the option's values from 1, so the fourth button is value 4,
    // seen later as ako_tl, akotlac and chosen().
    QRadioButton* interval = named<QWidget>(form, "option_tu")->findChildren<QRadioButton*>().at(3);
    interval->setFocus();
    QTest::keyClick(interval, Qt::Key_Space);
    // The start is typed before the end on purpose: 15 pulls the end up to 15, and only then does
    // 25 widen the interval.
    type_into(named<QWidget>(form, "int_od"), "15");
    EXPECT_EQ(vars().find("int_do")->value.number, 15) << "the end of the interval rises to its start";
    type_into(named<QWidget>(form, "int_do"), "25");
    page(form, 1);
    auto* line = named<QWidget>(form, "riadok1");
    line->setFocus();
    // Space checks the box of the first header line, which the record keeps as r_1_x beside the
    // text in riadok_1.
    QTest::keyClick(line, Qt::Key_Space);
    type_into(named<QWidget>(form, "print_1"), q("Sklad Košice"));
    type_into(named<QWidget>(form, "str_od"), "2");
    // Home puts the focus on "T L A Č", Space presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    ASSERT_EQ(QApplication::focusWidget(), named<QPushButton>(form, "ok"));
    QTest::keyClick(named<QPushButton>(form, "ok"), Qt::Key_Space);
    EXPECT_EQ(zarn::text(vars(), "meno_obrazu").value_or(""), "TTPOL02.FRX");
    EXPECT_EQ(zarn::number(vars(), "ako_tl").value_or(0), 4);
    EXPECT_EQ(zarn::number(vars(), "int_od").value_or(0), 15);
    EXPECT_EQ(zarn::number(vars(), "int_do").value_or(0), 25);
    EXPECT_EQ(zarn::number(vars(), "str_od").value_or(0), 2);
    koniec(form);
  });
  // Without this flag the test could get past the first run with no form opened, since the
  // expectations inside the script would then never be evaluated.
  ASSERT_TRUE(shown);
  const std::string record = type_record();
  // The layout is stored without its extension, TTPOL02 for TTPOL02.FRX.
  for (const char* expected : {"subordef=TTPOL02", "akotlac=4", "r_1_x=True", "cizahlavie=True", "pouzite=True"})
    EXPECT_NE(record.find(expected), std::string::npos) << expected << " in\n" << record;
  EXPECT_NE(record.find("riadok_1=Sklad Košice"), std::string::npos) << record;
  EXPECT_EQ(vars().find("meno_obrazu"), nullptr) << "the choices are private to the call";
  ASSERT_TRUE(std::filesystem::exists(file(4, "tlac_n.mem")));

  // The next call, after the publics were gone: the record and the memory file bring them back.
  for (const std::string& n : vars().names())
    if (n.rfind("PRINT_", 0) == 0) vars().release(n);
  // This script only looks and closes: whatever it finds set was brought back by the dialog's
  // start, not by keys of this run.
  run([&](QDialog& form) {
    EXPECT_EQ(named<QListWidget>(form, "zoznam")->currentRow(), 1);
    EXPECT_EQ(named<zarn::forms::Option>(form, "option_tu")->chosen(), 4);
    EXPECT_EQ(named<QLineEdit>(form, "print_1")->text().trimmed(), q("Sklad Košice"));
    EXPECT_TRUE(named<QCheckBox>(form, "riadok1")->isChecked());
    EXPECT_EQ(zarn::text(vars(), "print_subor1").value_or(""), zarn::publics().pathik(4) + "report.txt");
    form.close();
  });
}

// Wrong entries are corrected with a short notice, not refused. Typing 0 as the first page gives
// 1; with 5 as the first page, typing 3 as the last gives 5.
TEST_F(PrintDialog, ThePageRangeStartsAtOneAndEndsNotBeforeItsStart) {
  run([&](QDialog& form) {
    page(form, 1);
    type_into(named<QWidget>(form, "str_od"), "0");
    EXPECT_EQ(zarn::ui::last_wait_window_text(), q("!! strany sa číslujú od 1 !!"));
    // The fallback -1 is no value the dialog could leave here, so a missing variable fails the
    // check as clearly as a wrong one.
    EXPECT_EQ(zarn::number(vars(), "str_od").value_or(-1), 1);
    type_into(named<QWidget>(form, "str_od"), "5");
    type_into(named<QWidget>(form, "str_do"), "3");
    EXPECT_EQ(zarn::ui::last_wait_window_text(), q("!! posledná strana nesmie byť menšia ako začiatočná !!"));
    EXPECT_EQ(zarn::number(vars(), "str_do").value_or(-1), 5);
    form.close();
  });
}

TEST_F(PrintDialog, TheChosenPrinterIsRememberedAndARemovedOneFallsBackToTheDefault) {
  // The second argument is the default printer. The chooser adds the pseudo-printer "PDF" after
  // the listed ones, so its rows are Kancelaria, PDFCreator, PDF, and End reaches PDF.
  rp::use_printer_source(rp::listed_printers({"Kancelaria", "PDFCreator"}, "Kancelaria"));
  run([&](QDialog& form) {
    EXPECT_EQ(named<QLineEdit>(form, "tlaciaren")->text(), q("Kancelaria"));
    page(form, 1);
    // Queued before the Space that opens the chooser, because that key press returns only after
    // the chooser has closed.
    zarn::ui::ModalScript::push([](QDialog& pick) {
      auto* list = pick.findChild<QListWidget*>("tlaciarne");
      QTest::keyClick(list, Qt::Key_End);
      QTest::keyClick(list, Qt::Key_Return);
    });
    QTest::keyClick(named<QPushButton>(form, "tlaciaren_v"), Qt::Key_Space);
    EXPECT_EQ(rp::current_printer(), "PDF");
    page(form, 0);
    EXPECT_EQ(named<QLineEdit>(form, "tlaciaren")->text(), q("PDF"));
    koniec(form);
  });
  // Opened again without any setup in between: the name shown is the one the first run left
  // behind, and no message may appear for a printer that still exists.
  run([&](QDialog& form) {
    EXPECT_EQ(named<QLineEdit>(form, "tlaciaren")->text(), q("PDF"));
    form.close();
  });
  EXPECT_TRUE(zarn::MessBoxSeam::calls().empty());

  // Plants a remembered printer that the list does not have. The file is written directly, since
  // the dialog itself would only store a printer that could be chosen.
  vars().set("print_name", Value::character("Stara tlaciaren"));
  zarn::expr::save_variables(file(4, "tlac_n.mem"), vars(), zarn::expr::names_like("PRINT_*"));
  run([&](QDialog& form) {
    EXPECT_EQ(rp::current_printer(), "Kancelaria");
    form.close();
  });
  // The run before must have been silent for this count to hold. The first line of the box names
  // the lost printer, the sixth the one used in its place.
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  const zarn::MessBoxCall& box = zarn::MessBoxSeam::calls()[0];
  EXPECT_EQ(box.title, zarn::t1250("TLAČIARNE"));
  EXPECT_EQ(box.lines[0], "Stara tlaciaren");
  EXPECT_EQ(box.lines[5], "Kancelaria");
  EXPECT_EQ(box.code, 64);
}

// However the dialog of a PDF print closes, the printer is again the one of the start.
TEST_F(PrintDialog, ClosingAPdfPrintPutsTheStartingPrinterBack) {
  struct Way {
    const char* name;
    std::function<void(QDialog&)> close;
  };
  // The close box and the button take different ways out of the form, and both have to restore the
  // printer.
  const Way ways[] = {{"close box", [](QDialog& f) { f.close(); }}, {"KONIEC", [](QDialog& f) { koniec(f); }}};
  rp::use_printer_source(rp::listed_printers({"Kancelaria", "PDFCreator"}, "Kancelaria"));
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Set again for each way, so that a printer left over from the first way cannot decide the
    // second.
    rp::set_current_printer("Kancelaria");
    std::string during;
    // The switch to the PDF driver lasts only as long as the form, so the name is caught inside
    // the script and compared afterwards.
    run_pdf([&](QDialog& form) {
      during = rp::current_printer();
      EXPECT_FALSE(named<QPushButton>(form, "nahlad")->isEnabled()) << "no preview into a PDF driver";
      way.close(form);
    }, 2);
    EXPECT_EQ(during, "PDFCreator");
    EXPECT_EQ(rp::current_printer(), "Kancelaria");
  }
}

// The printer of a print into a PDF driver: the first that qualifies, past redirected ones on a
// hosted installation; the pseudo-printer "PDF" qualifies for every driver.
TEST_F(PrintDialog, APdfPrintChoosesAQualifyingPrinter) {
  struct Case {
    const char* name;
    std::vector<std::string> printers;
    int cnet;
    bool hosted;
    const char* chosen;
  };
  // With cnet 2 both "PDF Creator" and "PDFCreator" qualify, so a space in the name does not
  // matter. A redirected driver is passed over with the hosted flag on or off; when no other
  // driver is left, "PDF" is taken.
  const Case cases[] = {
      {"the driver by its name part", {"Kancelaria", "PDF Creator"}, 2, false, "PDF Creator"},
      {"no driver installed: the pseudo-printer", {"Kancelaria"}, 1, false, "PDF"},
      {"hosted: past a redirected driver", {"PDFCreator (redirected 3)", "PDFCreator"}, 2, true, "PDFCreator"},
      {"hosted, only redirected drivers: the pseudo-printer", {"Kancelaria", "pdfcreator2 (redirected 1)"}, 3, true,
       "PDF"},
      {"not hosted either: a redirected driver gives way", {"Kancelaria", "pdfcreator2 (redirected 1)"}, 3, false,
       "PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the message calls, the memory file and print_pdf. All three are cleared, or
    // the choice of one case could carry over into the next.
    zarn::MessBoxSeam::reset();
    std::filesystem::remove(file(4, "tlac_n.mem"));
    vars().release("print_pdf");
    // The first printer of the case is also the default, which makes it the expected starting
    // printer below. A case therefore needs at least one printer.
    rp::use_printer_source(rp::listed_printers(c.printers, c.printers[0]));
    zarn::publics().zarn(21) = Value::boolean(c.hosted);
    // Called without a form: the choice is made before the dialog opens and itself sets the
    // current printer and print_pdf.
    const auto choice = zarn::print::choose_printer(zarn::print::kReportPrint, {.vypnet = true, .cnet = c.cnet},
                                                    zarn::publics().pathik(4) + "tlac_n.mem");
    EXPECT_EQ(choice.chosen, c.chosen);
    // The starting printer is reported apart from the chosen one, as it is what has to come back
    // when a PDF print ends.
    EXPECT_EQ(choice.start, c.printers[0]);
    EXPECT_EQ(rp::current_printer(), c.chosen);
    EXPECT_EQ(zarn::text(vars(), "print_pdf").value_or(""), c.chosen);
    EXPECT_TRUE(zarn::MessBoxSeam::calls().empty());
  }
  // The publics outlive the loop, so the flag is put back to not hosted.
  zarn::publics().zarn(21) = Value::boolean(false);
}

// Handing the layout to the module (net) leaves no page range, file or printer panel to choose.
TEST_F(PrintDialog, HandingOverToTheModuleDisablesWhatItDoesNotUse) {
  // The script is queued by hand because run passes no arguments, and this case depends on them:
  // net true, vypnet false, cnet 0.
  zarn::ui::ModalScript::push([&](QDialog& form) {
    for (const char* name : {"str_od", "str_do", "subor", "do_suboru", "do_ascii"})
      EXPECT_FALSE(named<QWidget>(form, name)->isEnabled()) << name;
    EXPECT_TRUE(named<QWidget>(form, "panel")->isEnabled()) << "neither vypnet nor a stored panel";
    EXPECT_TRUE(named<QWidget>(form, "nahlad")->isEnabled());
    form.close();
  });
  zarn::core::procedures().call("tlac", {Value::boolean(true), Value::boolean(false), Value::numeric(0)});
}

// The module's _uvbox runs after the dialog when the screen holds its object app_name + "1".
TEST_F(PrintDialog, TheModulesHookRunsWhenTheScreenHoldsItsObject) {
  int called = 0;
  // The module here is TT, so its hook is tt_uvbox and the object on the screen is tt1. The
  // counter tells a hook that ran once from one that ran twice.
  zarn::core::procedures().add("tt_uvbox", [&called] { ++called; });
  QDialog screen;
  (new QWidget(&screen))->setObjectName("tt1");
  // Two modal forms are nested. This script runs inside the screen's own loop, where run opens the
  // print dialog over it; the hook must have run by the time run returns, and only then is the
  // screen closed.
  zarn::ui::ModalScript::push([&](QDialog& s) {
    run([](QDialog& form) { form.close(); });
    s.close();
  });
  zarn::ui::run_modal(screen);
  // The registered procedure refers to the local counter, so it must be gone before this test
  // returns.
  zarn::core::procedures().remove("tt_uvbox");
  EXPECT_EQ(called, 1);
}

// Handing over into a PDF driver: a printer that is no such driver is used only when the user
// says so; "Nie" opens the choice again.
TEST_F(PrintDialog, APrinterThatIsNoPdfDriverIsConfirmedFirst) {
  rp::use_printer_source(rp::listed_printers({"Kancelaria", "PDFCreator"}, "Kancelaria"));
  // Each call queues one answer for one opening of the chooser; the row is captured by value
  // because the lambda runs after pick has returned.
  auto pick = [](int row) {
    zarn::ui::ModalScript::push([row](QDialog& p) {
      auto* list = p.findChild<QListWidget*>("tlaciarne");
      list->setCurrentRow(row);
      QTest::keyClick(list, Qt::Key_Return);
    });
  };
  // 7 is the "Nie" of the message box. It has to be set before the key press below, within which
  // the box appears.
  zarn::MessBoxSeam::answer_next(7);
  zarn::ui::ModalScript::push([&](QDialog& form) {
    auto* choose = named<QPushButton>(form, "tlaciaren_v");
    EXPECT_TRUE(choose->isEnabled()) << "several printers serve as the driver (PDFCreator, PDF)";
    // Both answers are queued ahead of the single Space. Kancelaria raises the question, "Nie"
    // opens the chooser a second time, and PDF is accepted without asking.
    pick(0);  // Kancelaria: "Nie"
    pick(2);  // PDF
    QTest::keyClick(choose, Qt::Key_Space);
    EXPECT_EQ(rp::current_printer(), "PDF");
    form.close();
  });
  zarn::core::procedures().call("tlac", {Value::boolean(true), Value::boolean(true), Value::numeric(2)});
  // Exactly one question for two picks shows that the pseudo-printer counts as a PDF driver.
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[0], zarn::t1250("Tlačiareň podľa názvu nezodpovedá PDF-creatoru."));
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].code, 292);
  EXPECT_EQ(rp::current_printer(), "Kancelaria") << "the starting printer after the PDF print";
}

TEST_F(PrintDialog, TheMemoryFileCreatesOnlyPrintVariablesOfPlainTypes) {
  // A registry of its own, so that the names are not already defined in the publics and anything
  // found there after the run came from the file.
  zarn::expr::VariableRegistry stored;
  stored.set("init_prik", Value::character("ukonc()"));
  stored.set("gridwhen", Value::character("ukonc()"));
  // Contains print_ but does not begin with it, so the name test has to be tied to the start of
  // the name.
  stored.set("xprint_a", Value::character("x"));
  stored.set("print_name", Value::character("PDF"));
  stored.set("print_1", Value::character("z pamäte"));
  // Saved without a name filter, unlike the file in the printer test, so that the unwanted names
  // really are in the file.
  zarn::expr::save_variables(file(4, "tlac_n.mem"), stored);
  run([&](QDialog& form) {
    EXPECT_EQ(named<QLineEdit>(form, "tlaciaren")->text(), q("PDF"));
    form.close();
  });
  EXPECT_FALSE(vars().defined("init_prik"));
  EXPECT_FALSE(vars().defined("gridwhen"));
  EXPECT_FALSE(vars().defined("xprint_a"));
  EXPECT_EQ(zarn::text(vars(), "print_name").value_or(""), "PDF");
}

// The code -1 means type 1 with its sign set, which decodes to all records. The widgets of the
// scope still exist but are hidden, and ako_tl is fixed at 1.
TEST_F(PrintDialog, ANegativePrintCodeHidesTheScopeAndPrintsAllRecords) {
  print_code(-1);
  run([&](QDialog& form) {
    EXPECT_FALSE(named<QWidget>(form, "option_tu")->isVisible());
    EXPECT_FALSE(named<QWidget>(form, "int_od")->isVisible());
    EXPECT_EQ(zarn::number(vars(), "ako_tl").value_or(0), 1);
    form.close();
  });
}

TEST_F(PrintDialog, AFixedTypeWhoseLayoutIsGoneBecomesOrdinaryAndTheDialogOpens) {
  // TTPOL09 is neither in the layout list nor among the files, so the fixed type has nothing to
  // print.
  types({{1, "ttpol", "TTPOL09", true}});
  bool shown = false;
  run([&](QDialog& form) {
    shown = true;
    form.close();
  });
  EXPECT_TRUE(shown);
  // The flag is cleared in the table itself, so the type is ordinary in later calls as well.
  EXPECT_NE(type_record().find("stala=False"), std::string::npos);
}

TEST_F(PrintDialog, AFixedTypePrintsWithoutTheDialog) {
  // Differs from the case before only in the stored layout: TTPOL02 exists, so the type stays
  // fixed.
  types({{1, "ttpol", "TTPOL02", true}});
  // The fixed entry really prints: to the pseudo-printer, the default of a system without printers.
  runtime::report::use_printer_source(runtime::report::listed_printers({}, ""));
  // This script must remain unused. Should a form open after all, it closes the form and the
  // pending count drops to 0, so the test fails instead of waiting for a user.
  zarn::ui::ModalScript::push([](QDialog& form) { form.close(); });
  zarn::core::procedures().call("tlac");
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 1) << "no form was shown";
  // A script left in the queue would be taken by the next form that opens.
  zarn::ui::ModalScript::clear();
  const std::string record = type_record();
  EXPECT_NE(record.find("stala=True"), std::string::npos);
  EXPECT_NE(record.find("pouzite=False"), std::string::npos) << "the settings are not written back";
}

TEST_F(PrintDialog, ATypeMissingFromTheTypeListIsTakenFromTheAlternativeList) {
  // TLACZOZ.DBF still holds only type 1, so type 5 can be found nowhere but here.
  types({{5, "ttpol"}}, "TLACDBO.DBF");
  print_code(5);
  bool shown = false;
  run([&](QDialog& form) {
    shown = true;
    // Home moves the focus from the list to "T L A Č", which the Space below then presses.
    QTest::keyClick(named<QWidget>(form, "zoznam"), Qt::Key_Home);
    cancel_printer_panel();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    koniec(form);
  });
  EXPECT_TRUE(shown);
  EXPECT_NE(type_record("TLACDBO.DBF").find("pouzite=True"), std::string::npos) << "stored where it was found";
  // The first list must stay untouched: a write to the wrong table would mark its type 1 as used.
  EXPECT_NE(type_record().find("pouzite=False"), std::string::npos);
}

// The start's messages of both dialogs, where a type or its layouts are missing.
TEST_F(PrintDialog, MissingTypesAndEmptyListsAreReportedAndNoDialogOpens) {
  struct Case {
    const char* name;
    double code;
    bool labels;
    std::vector<const char*> lines;
  };
  // The two dialogs word the message differently: the second line ends with a full stop only for
  // reports, and the last names the program for reports but the module for labels.
  const Case cases[] = {
      {"report type", 7, false,
       {"V zozname typov tlačových výstupov modulu", "chýba zobrazenie požadovaného typu.", "",
        "Program je nutné preinštalovať!"}},
      {"label type", 7, true,
       {"V zozname typov tlačových výstupov modulu", "chýba zobrazenie požadovaného typu", "",
        "Modul je nutné preinštalovať!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zarn::MessBoxSeam::reset();
    print_code(c.code);
    // Expected to stay in the queue, as the count after the call confirms; the message must come
    // in place of the form.
    zarn::ui::ModalScript::push([](QDialog& form) { form.close(); });
    zarn::core::procedures().call(c.labels ? "tlac_lb" : "tlac");
    EXPECT_EQ(zarn::ui::ModalScript::pending(), 1);
    zarn::ui::ModalScript::clear();
    ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
    const zarn::MessBoxCall& box = zarn::MessBoxSeam::calls()[0];
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(box.lines[i], zarn::t1250(c.lines[i])) << i;
    EXPECT_EQ(box.code, 48);
    EXPECT_EQ(box.title, zarn::t1250("Chyba pri tlači"));
  }
  // Back to a type that exists, now with an empty layout list: the only entry is valid from 2015,
  // while tlac_od and tlac_do ask for 2010.
  print_code(1);
  vars().set("tlac_od", Value::numeric(2010));
  vars().set("tlac_do", Value::numeric(2010));
  entries("TLAC_ZOZ.DBF", {{"TTPOL01.FRX", "Zoznam", 0, false, 2015, 0}});
  zarn::MessBoxSeam::reset();
  zarn::core::procedures().call("tlac");
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[0], zarn::t1250("Pre rok 2010 nie je zatiaľ žiadny tlačový výstup."));
}

// The label dialog is the print dialog driven by the other name table.
TEST_F(PrintDialog, TheLabelDialogDiffersOnlyWhereItsNameTableSays) {
  // Labels have their own layout list, their own extension LBX and a marker ending in LBO, where
  // reports use TLAC_ZOZ.DBF, FRX and FRO.
  entries("TLAC_LBL.DBF", {{"TTLBL01.LBX", "Adresné štítky"}});
  layout("TTLBL01.LBX");
  marker("TTLBL.LBO");
  struct Case {
    bool labels;
    const char* preview;
    bool page_range;
    const char* own_caption;
    const char* modify;
    const char* memory_file;
    const char* output_file;
  };
  const Case cases[] = {
      {false, "&PREVIEW", true, "Modifikovaný súbor (report):", "Mod.reportu", "tlac_n.mem", "report.txt"},
      {true, "&PREWIEV", false, "Modifikovaný súbor (label):", "Mod.labelu", "tlac_nlb.mem", "label.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels ? "labels" : "reports");
    // Both dialogs look up type 1 in the same type list, so its prefix is switched to the layouts
    // of the dialog under test.
    if (!c.labels) types({{1, "ttpol"}});
    else types({{1, "ttlbl"}});
    // Removed first, so that finding the file after the run proves that this dialog wrote it under
    // its own name.
    std::filesystem::remove(file(4, c.memory_file));
    run([&](QDialog& form) {
      EXPECT_EQ(named<QPushButton>(form, "nahlad")->text(), q(c.preview));
      // The label form has no page range at all, so the box is missing there and not merely
      // disabled.
      EXPECT_EQ(named<QWidget>(form, "str_od") != nullptr, c.page_range);
      EXPECT_EQ(named<QPushButton>(form, "modrep")->text(), q(c.modify));
      // The caption is looked for by its text among all labels of the form, so its place and
      // object name do not matter.
      bool caption = false;
      for (QLabel* l : form.findChildren<QLabel*>()) caption |= l->text() == q(c.own_caption);
      EXPECT_TRUE(caption);
      EXPECT_EQ(zarn::text(vars(), "print_subor1").value_or(""), zarn::publics().pathik(4) + c.output_file);
      koniec(form);
    }, c.labels);
    EXPECT_TRUE(std::filesystem::exists(file(4, c.memory_file)));
  }
}

// Without the list marker the layouts are the files subort + "*" of the report directory; the
// own layout's name is then only the two characters after subort.
TEST_F(PrintDialog, ATypeWithoutAListShowsItsLayoutFiles) {
  // Type 2 gets neither a marker nor list entries. The ttpol layouts of the setup lie in the same
  // directory and must not show up.
  types({{2, "ttsuma"}});
  print_code(2);
  layout("TTSUMA01.FRX");
  layout("TTSUMA02.FRX");
  run([&](QDialog& form) {
    auto* list = named<QListWidget>(form, "zoznam");
    QStringList files;
    // The list also offers directories, written in brackets, and drives, whose second character is
    // a colon. Both are skipped, as the drives depend on the machine.
    for (int i = 0; i < list->count(); ++i)
      if (!list->item(i)->text().startsWith('[') && list->item(i)->text()[1] != ':') files << list->item(i)->text();
    EXPECT_EQ(files, (QStringList{"TTSUMA01.FRX", "TTSUMA02.FRX"})) << "not the other types' layouts";
    EXPECT_EQ(list->currentItem()->text(), q("TTSUMA01.FRX"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(zarn::text(vars(), "meno_obrazu").value_or(""), "TTSUMA02.FRX");
    page(form, 2);
    auto* name = named<QLineEdit>(form, "nazov");
    // The double click takes over the selected layout. TTSUMA02.FRX without the prefix ttsuma
    // leaves "02" as the own name, mod_rep joins the two again, and kopia shows the whole file
    // name.
    QTest::mouseDClick(name, Qt::LeftButton);
    EXPECT_EQ(name->text(), q("02"));
    EXPECT_EQ(zarn::text(vars(), "mod_rep").value_or(""), "ttsuma02");
    EXPECT_EQ(named<QLineEdit>(form, "kopia")->text(), q("TTSUMA02.FRX"));
    // Without a stored layout the printer panel is on; off, the print needs no system dialog.
    page(form, 1);
    auto* panel = named<QCheckBox>(form, "panel");
    EXPECT_TRUE(panel->isChecked());
    panel->setFocus();
    // Unchecks the panel, so the Space on "T L A Č" below opens no system dialog and no script has
    // to be queued for one.
    QTest::keyClick(panel, Qt::Key_Space);
    QTest::keyClick(panel, Qt::Key_Home);
    ASSERT_EQ(QApplication::focusWidget(), named<QPushButton>(form, "ok"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    koniec(form);
  });
  EXPECT_NE(type_record().find("subordef=TTSUMA02"), std::string::npos) << type_record();
}

TEST_F(PrintDialog, LeavingTheFileListInAnotherDirectoryMakesItTheReportDirectory) {
  types({{2, "ttsuma"}});
  print_code(2);
  layout("TTSUMA01.FRX");
  // Made before the layout, which is written into it. The list then shows it as the row [DRUHY].
  std::filesystem::create_directories(file(6, "DRUHY"));
  layout("DRUHY/TTSUMA05.FRX");
  run([&](QDialog& form) {
    auto* list = named<QListWidget>(form, "zoznam");
    const auto rows = list->findItems("[DRUHY]", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    list->setCurrentItem(rows[0]);
    // Return on a directory row enters it, and the layout found there becomes the current row.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->currentItem()->text(), q("TTSUMA05.FRX"));
    QTest::keyClick(list, Qt::Key_Home);  // the focus leaves the list for "T L A Č"
    // The directory is kept apart from the file name and ends with a backslash, so the two can be
    // joined directly.
    EXPECT_EQ(zarn::text(vars(), "meno_adr").value_or(""), zarn::publics().pathik(6) + "DRUHY\\");
    EXPECT_EQ(zarn::text(vars(), "meno_obrazu").value_or(""), "TTSUMA05.FRX");
    form.close();
  });
}

// With the report sets of the installation the set chosen is the directory printed from and is
// stored with the type.
TEST_F(PrintDialog, AChosenReportSetIsTheDirectoryOfTheLayouts) {
  // The file, the table row and the directory of the same name together set up the report set
  // SADA1. The dialog then has the box of sets, which is checked first because the later steps use
  // it.
  write_file_bytes(file(7, "geobrazy.fxp"), "");
  write_table(file(1, "OBRAZY.DBF"), {{"OBRAZY", 'C', 8}, {"POZN", 'C', 30}},
              {{runtime::dbf::Value::text("SADA1"), runtime::dbf::Value::text("Moja sada")}});
  std::filesystem::create_directories(file(13, "SADA1"));
  run([&](QDialog& form) {
    auto* sets = named<QComboBox>(form, "obrazy");
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->focusPolicy(), Qt::ClickFocus) << "not in the tab order";
    // The focus policy only governs Tab and mouse; focus set by code reaches the box anyway, and
    // the keys below need it there.
    sets->setFocus();
    QTest::keyClick(sets, Qt::Key_Down);
    EXPECT_EQ(zarn::text(vars(), "meno_adr").value_or(""), zarn::publics().pathik(13) + "SADA1\\");
    QTest::keyClick(sets, Qt::Key_Home);
    cancel_printer_panel();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    koniec(form);
  });
  // Only the set's name is stored, not the path that meno_adr held during the call.
  EXPECT_NE(type_record().find("obrazdef=SADA1"), std::string::npos) << type_record();
}

TEST_F(PrintDialog, ScreenshotOfTheDialog) {
  run([&](QDialog& form) {
    // Saving an image does not create its directory. The test checks only that the three pictures
    // were written; what they show is left to the eye.
    std::filesystem::create_directories(ZARN_TEST_ARTIFACTS);
    EXPECT_TRUE(form.grab().save(QString(ZARN_TEST_ARTIFACTS) + "/print_dialog_page1.png"));
    page(form, 1);
    EXPECT_TRUE(form.grab().save(QString(ZARN_TEST_ARTIFACTS) + "/print_dialog_page2.png"));
    page(form, 2);
    EXPECT_TRUE(form.grab().save(QString(ZARN_TEST_ARTIFACTS) + "/print_dialog_page3.png"));
    form.close();
  });
}

}  // namespace
}  // namespace print_test
