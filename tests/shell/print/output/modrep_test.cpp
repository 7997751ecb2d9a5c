// Own layouts: the chosen layout copied into the user's variant, edited in the designer by
// mouse and keys, and printed; the same layout under a differently-cased name is never deleted;
// in list mode the variant is entered in the user's list and the layout list under a lock.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "runtime/report/designer_window.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/util/text.h"
#include "tests/runtime/report/report_fixture.h"
#include "tests/shell/print/output/output_fixture.h"

namespace {

using namespace output_test;
using runtime::report::DesignerWindow;
using zarn::expr::Value;
using zarn::print::LayoutKind;
namespace fs = std::filesystem;

// Runs `edit` on the designer once it shows; it must close the designer.
void when_designer_opens(std::function<void(DesignerWindow&)> edit, bool* seen) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, edit, seen] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<DesignerWindow*>(w); d && d->objectName() == "tlac_designer" && d->isVisible()) {
        // The timer is stopped before the edit runs: waiting for the window and sending keys both
        // process events, and a further tick would start the edit a second time.
        poll->stop();
        poll->deleteLater();
        *seen = true;
        // Key events sent to an inactive window may not reach the focused widget, so the edit
        // waits for activation.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d)) << "the designer takes the keys";
        edit(*d);
        return;
      }
  });
  poll->start(20);
}

// The canvas item of a layout record, clicked with the mouse.
void click_record(DesignerWindow& d, size_t record) {
  // Items carry their record number in data slot 0. An item without one reads as 0 there, so the
  // selectable flag is tested too; otherwise a decoration could pass for record 0.
  for (QGraphicsItem* item : d.canvas()->scene()->items())
    if ((item->flags() & QGraphicsItem::ItemIsSelectable) && item->data(0).toULongLong() == record) {
      // The centre is converted from scene to view coordinates, and the click goes to the
      // viewport, which is the widget of a graphics view that receives the mouse.
      QPoint at = d.canvas()->mapFromScene(item->sceneBoundingRect().center());
      QTest::mouseClick(d.canvas()->viewport(), Qt::LeftButton, {}, at);
      return;
    }
  ADD_FAILURE() << "no item of record " << record;
}

// The expression must match exactly. A miss is recorded as a failure without ending the test, and
// the 0 returned is just a value to go on with, so the call can also serve as a check by itself.
size_t record_with_expr(runtime::report::Layout& layout, const std::string& expr) {
  for (size_t r = 0; r < layout.records().size(); ++r)
    if (layout.text(r, "EXPR") == expr) return r;
  ADD_FAILURE() << "no record with " << expr;
  return 0;
}

// Selecting everything first makes the typed text replace the old expression instead of being
// added to it. Return then commits the entry.
void type_into(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

class OwnLayout : public OutputTest {
 protected:
  // Files of the report directory by their shell names (new files are made in lower case).
  bool exists(const std::string& name) const { return zarn::publics().disk().exists(reports() + name); }
  std::string host(const std::string& name) const { return zarn::publics().disk().host_path(reports() + name).string(); }
};

TEST_F(OwnLayout, ACopyIsEditedInTheDesignerAndPrinted) {
  set_text("mod_rep", "zoznam50");
  bool seen = false;
  double left = 0;
  // The edit changes two things, the expression by keys in the panel and the position by keys on
  // the canvas, and the saved file is checked for both.
  when_designer_opens(
      [&](DesignerWindow& d) {
        EXPECT_TRUE(d.windowModality() == Qt::ApplicationModal);
        size_t kod = record_with_expr(d.layout(), "kod");
        // The position is noted before the move, as the check after saving is relative to it.
        left = d.layout().number(kod, "HPOS");
        click_record(d, kod);
        ASSERT_EQ(d.selected(), std::optional<size_t>(kod));
        type_into(d.findChild<QLineEdit*>("expr"), "\"Vlastny \" + kod");
        // The focus must leave the expression box, or the arrow key would move the text cursor
        // there and not the selected object.
        d.canvas()->setFocus();
        QTest::keyClick(d.canvas(), Qt::Key_Right);
        // Saving comes before closing, so that the close meets no pending change.
        QTest::keyClick(&d, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d.modified());
        d.close();
      },
      &seen);
  zarn::print::tlaczac(zarn::print::kTlacNew, LayoutKind::kReport);
  ASSERT_TRUE(seen) << "the designer opened";
  ASSERT_TRUE(exists("ZOZNAM50.FRX"));
  ASSERT_TRUE(exists("ZOZNAM50.FRT"));
  // The layout is read again from disk, so the check covers what was saved and not what the
  // designer held in memory. One press of Right moves the object by 500 units.
  runtime::report::Layout own = runtime::report::Layout::read(host("ZOZNAM50.FRX"));
  EXPECT_DOUBLE_EQ(own.number(record_with_expr(own, "\"Vlastny \" + kod"), "HPOS"), left + 500);

  // The copy becomes the chosen layout for the second call, which prints it. The sample codes run
  // from 1 to 6, so the two texts looked for are those of the first and last record.
  set_text("meno_obrazu", "ZOZNAM50.FRX");
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kReport);
  std::string text = report_test::pdf_text(new_pdf());
  EXPECT_NE(text.find("Vlastny 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Vlastny 6"), std::string::npos);
  // The chosen layout is as it was.
  runtime::report::Layout chosen = runtime::report::Layout::read(reports_host() + "/ZOZNAM.FRX");
  // The lookup is the check: it fails if the edit of the copy has reached the field "kod" of the
  // chosen layout.
  record_with_expr(chosen, "kod");
}

TEST_F(OwnLayout, TheChosenLayoutUnderAnotherCaseIsNeverDeleted) {
  // The bytes are kept before anything runs. Source "zoznam.frx" and target "Zoznam" name one file
  // in different case, so deleting the existing target, as the answer below agrees to, would
  // destroy the source of the copy.
  std::string before = read_file_bytes(reports_host() + "/ZOZNAM.FRX");
  set_text("meno_obrazu", "zoznam.frx");
  set_text("mod_rep", "Zoznam");
  zarn::MessBoxSeam::answer_next(6);  // "Chcete zrušiť existujúci tlačový výstup?" Áno
  bool seen = false;
  when_designer_opens([](DesignerWindow& d) { d.close(); }, &seen);
  zarn::print::tlaczac(zarn::print::kTlacNew, LayoutKind::kReport);
  EXPECT_TRUE(seen) << "the layout is opened in the designer";
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].title, zarn::t1250("Modifikácia reportu"));
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].code, 292);
  // The designer was closed without an edit, so the file must be the same byte for byte, and its
  // partner FRT must still be there.
  EXPECT_EQ(read_file_bytes(reports_host() + "/ZOZNAM.FRX"), before);
  EXPECT_TRUE(fs::exists(reports_host() + "/ZOZNAM.FRT"));
}

TEST_F(OwnLayout, ModifyingAMissingOwnLayoutAsksAndNieLeavesEverything) {
  set_text("mod_rep", "zoznam51");
  // 7 is the answer Nie, as 6 is Áno in the other tests. It is queued before the call, because the
  // question comes up inside it.
  zarn::MessBoxSeam::answer_next(7);
  zarn::print::tlaczac(zarn::print::kTlacModify, LayoutKind::kReport);
  ASSERT_EQ(zarn::MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].lines[1], zarn::t1250("Chcete vytvoriť nový tlačový výstup (report)?"));
  EXPECT_FALSE(exists("ZOZNAM51.FRX"));
  // A half pair of the own layout is removed before anything else.
  write_file_bytes(reports_host() + "/ZOZNAM51.FRX", "half");
  zarn::MessBoxSeam::answer_next(7);
  zarn::print::tlaczac(zarn::print::kTlacModify, LayoutKind::kReport);
  EXPECT_FALSE(exists("ZOZNAM51.FRX"));
}

// An own label layout: two labels across instead of three, set in the designer's label panel.
TEST_F(OwnLayout, AnOwnLabelLayoutGetsItsColumnsInTheDesigner) {
  set_text("meno_obrazu", "STITKY.LBX");
  set_text("mod_rep", "stitky50");
  // STITKY50 does not exist yet, so the modify call first asks; Áno makes the copy of STITKY that
  // the designer then opens.
  zarn::MessBoxSeam::answer_next(6);  // "Chcete vytvoriť nový tlačový výstup (label)?" Áno
  bool seen = false;
  when_designer_opens(
      [](DesignerWindow& d) {
        EXPECT_TRUE(d.windowTitle().startsWith(QString::fromUtf8("Návrh štítkov")));
        auto* columns = d.findChild<QSpinBox*>("label_columns");
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(columns->value(), 3);
        // The spin box starts at the 3 columns of the copied layout; Down takes it to 2 and Return
        // commits it.
        columns->setFocus();
        QTest::keyClick(columns, Qt::Key_Down);
        QTest::keyClick(columns, Qt::Key_Return);
        EXPECT_TRUE(d.modified());
        QTest::keyClick(&d, Qt::Key_S, Qt::ControlModifier);
        // Saving a picture does not create directories, so the target is made first.
        fs::create_directories(ZARN_TEST_ARTIFACTS);
        EXPECT_TRUE(d.grab().save(QString(ZARN_TEST_ARTIFACTS) + "/label-designer.png"));
        d.close();
      },
      &seen);
  zarn::print::tlaczac(zarn::print::kTlacModify, LayoutKind::kLabel);
  ASSERT_TRUE(seen);
  EXPECT_EQ(zarn::MessBoxSeam::calls()[0].title, zarn::t1250("Modifikácia labelu"));

  set_text("meno_obrazu", "STITKY50.LBX");
  zarn::print::tlaczac(zarn::print::kTlacPrinter, LayoutKind::kLabel);
  std::vector<Word> words = pdf_words(new_pdf());
  // Gives the top edge of the first word with this text; a missing word is recorded as a failure
  // and yields 0.
  auto y_of = [&](const char* text) {
    for (const Word& w : words)
      if (w.text == text) return w.y;
    ADD_FAILURE() << text;
    return 0.0;
  };
  EXPECT_NEAR(y_of("Jablko"), y_of("Hruška"), 0.5);
  // With two columns Jablko and Hruška share the first row and Slivka opens the second. A label is
  // one inch high, or 72 points, so half of that separates a new row from small differences within
  // one. With three columns Slivka would stand level with Hruška.
  EXPECT_GT(y_of("Slivka"), y_of("Hruška") + 36) << "the third label starts the next row";
}

// In list mode the variant is entered in the user's own list and in the layout list, with the
// chosen entry's fields; python3-dbf reads both tables.
TEST_F(OwnLayout, InListModeTheVariantIsEnteredInBothLists) {
  std::vector<runtime::dbf::FieldSpec> fields = {
      {"MENOOBRAZU", 'C', 12}, {"TEXT_TLAC", 'C', 40}, {"C_KONK", 'N', 5}, {"SPECFRX", 'L', 1},
      {"ROK_OD", 'N', 4},      {"ROK_DO", 'N', 4},     {"TLAC_PARAM", 'C', 10}, {"KODIK", 'C', 8},
      {"DATIK", 'D', 8},       {"CASIK", 'C', 8}};
  using V = runtime::dbf::Value;
  // The chosen entry has values that can be told apart later: 3, the end year 2030 and P7. Its
  // audit fields are empty, so a date found afterwards was written by the procedure.
  write_table(reports_host() + "/TLAC_ZOZ.DBF", fields,
              {{V::text("ZOZNAM.FRX"), V::text("Zoznam"), V::number(3), V::logical(false), V::number(2020),
                V::number(2030), V::text("P7"), V::null(), V::null(), V::null()}});
  write_table(reports_host() + "/TLAC_FRP.DBF", fields, {});
  std::string dir = reports_host();
  zarn::core::ModuleProcedures module("DM");
  // This stands in for the module's own opener: it takes a table name, trims and lowers it, and
  // opens the table in a free area. The name tlac_frq leads to the same file as the already open
  // TLAC_ZOZ, which is why the openings are shared and not exclusive.
  module.add("zarndmot", [dir](std::span<const Value> a) {
    std::string name = zarn::lower(zarn::trim(a[0].text));
    auto& areas = zarn::core::work_areas();
    areas.select(0);
    if (name == "tlac_frp") areas.use(dir + "/TLAC_FRP.DBF", {.alias = "TLAC_FRP", .exclusive = false});
    if (name == "tlac_frq") areas.use(dir + "/TLAC_ZOZ.DBF", {.alias = "TLAC_ZOZ", .exclusive = false});
  });
  auto& areas = zarn::core::work_areas();
  areas.select(0);
  // Going to the top makes the ZOZNAM entry the current record, the one whose fields the variant
  // takes over.
  areas.use(dir + "/TLAC_ZOZ.DBF", {.alias = "TLAC_ZOZ", .exclusive = false}).go_top();
  set("fro_mode", Value::boolean(true));
  set("frq_mode", Value::boolean(false));
  set_text("mod_rep", "vlastny");
  set_text("mod_txt", "Môj zoznam");
  bool seen = false;
  when_designer_opens([](DesignerWindow& d) { d.close(); }, &seen);
  zarn::print::tlaczac(zarn::print::kTlacNew, LayoutKind::kReport);
  ASSERT_TRUE(seen);
  // The designer was closed without saving, so both files must come from the copy made before it
  // opened.
  EXPECT_TRUE(exists("VLASTNY.FRX"));
  EXPECT_TRUE(exists("VLASTNY.FRT"));
  // With -c the first argument is the option itself, so the table names start at index 1. The
  // user's list is passed first, and the expected lines follow that order.
  const char* script =
      "import dbf,sys\n"
      "for name in sys.argv[1:]:\n"
      "    t = dbf.Table(name); t.open()\n"
      "    for r in t:\n"
      "        print(r.menoobrazu.strip(), r.text_tlac.strip(), int(r.c_konk), int(r.rok_do), r.tlac_param.strip(),"
      " r.datik is not None)\n";
  ChildResult r = run_child(report_test::kPython, {"-c", script, dir + "/TLAC_FRP.DBF", dir + "/TLAC_ZOZ.DBF"});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  // The variant inherits 3 and P7 from the chosen entry but gets its own name and description, and
  // its end year is 9999 instead of 2030.
  EXPECT_EQ(r.out,
            "VLASTNY.FRX Môj zoznam 3 9999 P7 True\n"  // the user's list, with its audit date
            "ZOZNAM.FRX Zoznam 3 2030 P7 False\n"     // the module's entry as it was
            "VLASTNY.FRX Môj zoznam 3 9999 P7 True\n");  // and the variant beside it
}

}  // namespace
