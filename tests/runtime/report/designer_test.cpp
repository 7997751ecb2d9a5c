// The designer driven through its widgets: a layout written by python3-dbf is edited (an
// object moved with the arrow keys, an expression typed into the editor, a line added), saved
// to the same pair of files, then read back by the report writer and by python3-dbf.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGraphicsView>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <regex>

#include "runtime/report/designer_window.h"
#include "runtime/report/layout_edit.h"
#include "runtime/report/report_model.h"
#include "tests/runtime/report/report_fixture.h"

namespace {

using namespace report_test;
using runtime::report::DesignerWindow;

size_t record_with_expr(runtime::report::Layout& layout, const std::string& expr) {
  for (size_t r = 0; r < layout.records().size(); ++r)
    if (layout.text(r, "EXPR") == expr) return r;
  ADD_FAILURE() << "no record with " << expr;
  return 0;
}

TEST(Designer, ScriptedEditIsSavedAndReadBackWithUnknownFieldsKept) {
  TempDir dir;
  make_demo(dir.path(), 6);
  std::string layout = dir.file("EDIT.FRX");
  ASSERT_EQ(run_child(kPython, {script("layout_tables.py"), "write-layout", layout, "runs"}).exit_status, 0);
  std::vector<QJsonObject> before = python_layout(layout);

  {
    DesignerWindow designer(layout);
    designer.show();
    size_t meno = record_with_expr(designer.layout(), "meno");
    double left = designer.layout().number(meno, "HPOS");
    designer.select_record(meno);
    designer.canvas()->setFocus();
    QTest::keyClick(designer.canvas(), Qt::Key_Right);
    QTest::keyClick(designer.canvas(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(designer.layout().number(meno, "HPOS"), left + 1000);

    auto* expr = designer.findChild<QLineEdit*>("expr");
    ASSERT_NE(expr, nullptr);
    EXPECT_EQ(expr->text(), "meno");
    expr->setFocus();
    expr->selectAll();
    QTest::keyClicks(expr, "UPPER(meno)");
    QTest::keyClick(expr, Qt::Key_Return);
    EXPECT_EQ(designer.layout().text(meno, "EXPR"), "UPPER(meno)");

    size_t records = designer.layout().records().size();
    designer.findChild<QAction*>("add_line")->trigger();
    ASSERT_EQ(designer.layout().records().size(), records + 1);
    EXPECT_TRUE(designer.modified());
    QDir().mkpath(ZARN_TEST_ARTIFACTS);
    designer.grab().save(QString(ZARN_TEST_ARTIFACTS) + "/report-designer.png");
    designer.findChild<QAction*>("save")->trigger();
    EXPECT_FALSE(designer.modified());
  }

  // python3-dbf: every record kept in its order with the field we do not know, one line more.
  std::vector<QJsonObject> after = python_layout(layout);
  ASSERT_EQ(after.size(), before.size() + 1);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i]["extra"], before[i]["extra"]) << "record " << i + 1;
    EXPECT_EQ(after[i]["objtype"], before[i]["objtype"]) << "record " << i + 1;
  }
  EXPECT_EQ(after[1]["comment"].toString(), "written by python3-dbf");
  EXPECT_EQ(after.back()["objtype"].toInt(), 6);
  bool found = false;
  for (const QJsonObject& rec : after)
    if (rec["expr"].toString() == "UPPER(meno)") {
      found = true;
      EXPECT_DOUBLE_EQ(rec["hpos"].toDouble(), 2000);
    }
  EXPECT_TRUE(found);

  // The report writer runs the saved layout: the names now in capitals, the line inside the detail.
  runtime::report::ReportSpec plan = runtime::report::interpret(runtime::report::Layout::read(layout));
  const runtime::report::BandSpec* detail = plan.band(runtime::report::BandCode::kDetail);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->objects.size(), 3u);
  std::string pdf = dir.file("edit.pdf");
  ChildResult r = zarnrep({layout, "--pdf", pdf, "--table", dir.file("ZAKAZNI.DBF")});
  ASSERT_EQ(r.exit_status, 0) << r.err;
  std::string text = pdf_text(pdf);
  for (const QJsonObject& rec : python_records(dir.file("ZAKAZNI.DBF")))
    EXPECT_NE(text.find(rec["meno"].toString().toUpper().toStdString()), std::string::npos) << text;
}

TEST(Designer, BandsAddedAndRemovedCarryTheirObjects) {
  TempDir dir;
  make_demo(dir.path(), 3);
  std::string layout = dir.file("ZOZNAM.FRX");
  DesignerWindow designer(layout);
  runtime::report::Layout& l = designer.layout();
  size_t meno = record_with_expr(l, "meno");
  double top = runtime::report::top_in_band(l, meno);
  // A title above every band pushes the detail objects down with their band.
  designer.add_band_of(runtime::report::BandCode::kTitle);
  meno = record_with_expr(l, "meno");
  EXPECT_NEAR(runtime::report::top_in_band(l, meno), top, 0.01);
  EXPECT_EQ(std::lround(l.number(*runtime::report::band_of(l, meno), "OBJCODE")), 4);
  // Removing the group header's band takes its object with it; its footer must then go too.
  size_t group_header = *runtime::report::band_of(l, record_with_expr(l, "\"Mesto: \" + ALLTRIM(mesto)"));
  size_t count = l.records().size();
  designer.select_record(group_header);
  designer.remove_selected();
  EXPECT_EQ(l.records().size(), count - 2);
  EXPECT_THROW(runtime::report::interpret(l), runtime::RuntimeError);
  EXPECT_EQ(std::lround(l.number(*runtime::report::band_of(l, record_with_expr(l, "meno")), "OBJCODE")), 4);
}

}  // namespace

namespace {

TEST(Designer, DraggingAnObjectWithTheMouseMovesItInTheLayout) {
  TempDir dir;
  make_demo(dir.path(), 3);
  DesignerWindow designer(dir.file("ZOZNAM.FRX"));
  designer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
  runtime::report::Layout& l = designer.layout();
  size_t ulica = record_with_expr(l, "ulica");
  double left = l.number(ulica, "HPOS"), top = runtime::report::top_in_band(l, ulica);
  QGraphicsView* view = designer.canvas();
  // The object's middle on the screen: 96 pixels an inch.
  QPointF middle((left + l.number(ulica, "WIDTH") / 2) * 96 / 10000,
                 (l.number(ulica, "VPOS") + l.number(ulica, "HEIGHT") / 2) * 96 / 10000);
  QPoint from = view->mapFromScene(middle), to = from + QPoint(48, 0);  // half an inch to the right
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(view->viewport(), from + QPoint(12 * step, 0));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
  QTest::qWait(20);
  ulica = record_with_expr(l, "ulica");
  EXPECT_NEAR(l.number(ulica, "HPOS"), left + 5000, 1);
  EXPECT_NEAR(runtime::report::top_in_band(l, ulica), top, 1);
  EXPECT_TRUE(designer.modified());
}

}  // namespace
