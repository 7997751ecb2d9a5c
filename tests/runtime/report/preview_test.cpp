// The preview holds the pages the printer would get and prints them.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "runtime/expr/variables.h"
#include "runtime/report/hand_over.h"
#include "runtime/report/preview_window.h"
#include "runtime/report/report_model.h"
#include "runtime/workarea/work_areas.h"
#include "tests/runtime/report/report_fixture.h"

namespace {

using namespace report_test;
using namespace runtime::report;

TEST(Preview, ShowsEveryPageAndPrintsThem) {
  TempDir dir;
  make_demo(dir.path(), 150);
  std::string whole = dir.file("whole.pdf");
  ASSERT_EQ(zarnrep({dir.file("ZOZNAM.FRX"), "--pdf", whole, "--table", dir.file("ZAKAZNI.DBF"), "--order", "MESTO"})
                .exit_status,
            0);

  zarn::expr::VariableRegistry variables;
  zarn::expr::Context context;
  context.variables = &variables;
  runtime::workarea::WorkAreas areas(context);
  runtime::workarea::WorkArea& area = areas.use(dir.file("ZAKAZNI.DBF"));
  area.set_order("MESTO");
  Layout layout = Layout::read(dir.file("ZOZNAM.FRX"));
  ReportSpec plan = interpret(layout);
  hand_over_defaults(variables, layout.name());
  ReportEngine engine(plan, area, areas.context());
  RunResult dry = count_pages(plan, area, areas.context());
  variables.set("pocet_stran", zarn::expr::Value::numeric(dry.last_page_number, 0));
  RunOptions options;
  options.total_pages = dry.last_page_number;

  PreviewWindow preview(engine, options, false);
  preview.show();
  EXPECT_EQ(preview.page_count(), pdf_pages(whole));
  auto buttons = preview.findChildren<QPushButton*>();
  QPushButton* next = nullptr;
  for (QPushButton* b : buttons)
    if (b->text().startsWith(QString::fromUtf8("Nasledujúca"))) next = b;
  ASSERT_NE(next, nullptr);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(preview.current_page(), 1);
  preview.grab().save(QString(ZARN_TEST_ARTIFACTS) + "/report-preview.png");

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  std::string printed = dir.file("printed.pdf");
  printer.setOutputFileName(QString::fromStdString(printed));
  ASSERT_TRUE(preview.print_pages(printer));
  EXPECT_EQ(pdf_pages(printed), preview.page_count());
  std::string text = pdf_text(printed);
  std::string n = std::to_string(preview.page_count());
  EXPECT_NE(text.find("Strana 1 z " + n), std::string::npos);
  EXPECT_NE(text.find("Strana " + n + " z " + n), std::string::npos);
}

}  // namespace
