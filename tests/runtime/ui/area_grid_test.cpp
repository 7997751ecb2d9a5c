// The grid over a work area, driven with keys offscreen: after each key the area's record
// pointer, the page's top record and the cursor's row, as a table of states.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "runtime/index/table_indexes.h"
#include "runtime/ui/area_grid.h"
#include "runtime/ui/cp1250.h"
#include "runtime/workarea/work_areas.h"
#include "tests/support/temp_dir.h"

using runtime::dbf::Table;
using runtime::dbf::Value;
using runtime::workarea::WorkArea;
using runtime::workarea::WorkAreas;
using zarn::ui::AreaGrid;
using zarn::ui::AreaGridModel;

namespace {

constexpr int kPage = 5;

// CENNIK: 25 records, KOD "K01".."K25", NAZOV whose order is the reverse of KOD's, CENA = the
// record number; tag NAZOV. Record 3 is marked.
std::string make_table(const TempDir& dir, int records = 25) {
  std::string path = dir.file("cennik.dbf");
  auto t = Table::create(path, {{"KOD", 'C', 3}, {"NAZOV", 'C', 10}, {"CENA", 'N', 6, 0}});
  runtime::index::TableIndexes ix(*t);
  ix.create_tag({"nazov", "nazov"});
  for (int i = 1; i <= records; ++i) {
    char kod[16], naz[16];
    std::snprintf(kod, sizeof kod, "K%02d", i);
    std::snprintf(naz, sizeof naz, "N%02d", 100 - i);
    t->append({Value::text(kod), Value::text(naz), Value::number(i)});
    if (i == 3) t->mark_deleted();
  }
  return path;
}

struct Fixture {
  explicit Fixture(int records = 25) : path(make_table(dir, records)) {
    areas.use(path, {.alias = "CENNIK"});
    auto* model = new AreaGridModel(areas, "CENNIK");
    model->set_mark_column(true);
    model->set_columns({{zarn::text::utf8_to_cp1250("Kód"), "kod", 4, ""},
                       {zarn::text::utf8_to_cp1250("Názov"), "nazov", 10, ""},
                        {"Cena", "cena", 6, "999"}});
    tester = std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid = std::make_unique<AreaGrid>(model);
    grid->resize(400, 300);
    grid->show();
    model->set_page_rows(kPage);
    area().go_top();
    model->follow();
    grid->view()->setFocus();
  }
  WorkArea& area() { return *areas.find("CENNIK"); }
  AreaGridModel& model() { return *grid->grid_model(); }
  // "pointer/top/row"
  std::string state() {
    return std::to_string(area().eof() ? 0 : area().recno()) + "/" +
           std::to_string(model().top_recno()) + "/" + std::to_string(model().current_row());
  }
  void key(const std::string& name) {
    QWidget* v = grid->view();
    if (name == "Down") QTest::keyClick(v, Qt::Key_Down);
    else if (name == "Up") QTest::keyClick(v, Qt::Key_Up);
    else if (name == "PgDn") QTest::keyClick(v, Qt::Key_PageDown);
    else if (name == "PgUp") QTest::keyClick(v, Qt::Key_PageUp);
    else if (name == "Ctrl+Home") QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
    else if (name == "Ctrl+End") QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
    else FAIL() << name;
  }

  TempDir dir;
  std::string path;
  WorkAreas areas;
  std::unique_ptr<QAbstractItemModelTester> tester;
  std::unique_ptr<AreaGrid> grid;
};

struct KeyCase {
  const char* order;   // "" natural, else a tag
  const char* filter;
  std::vector<std::string> keys;
  const char* after;   // pointer/top/row after the last key
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "order '" << c.order << "' filter '" << c.filter << "' keys";
  for (const auto& k : c.keys) *os << " " << k;
}

class GridKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(GridKeys, PointerTopAndRowAfterKeys) {
  const KeyCase& c = GetParam();
  Fixture f;
  if (*c.order) f.area().set_order(c.order);
  f.area().set_filter(c.filter);
  f.area().go_top();
  f.model().follow();
  for (const auto& k : c.keys) f.key(k);
  EXPECT_EQ(f.state(), c.after);
  // The page the view shows is what the area gives from the top record on.
  WorkArea& a = f.area();
  uint32_t pointer = a.eof() ? 0 : a.recno();
  a.go_to(f.model().top_recno());
  for (int r = 0; r < f.model().rowCount(); ++r, a.skip(1))
    EXPECT_EQ(f.model().row_recno(r), a.recno()) << "row " << r;
  EXPECT_EQ(f.grid->view()->currentIndex().row(), f.model().current_row());
  (void)pointer;
}

// Natural order: 25 records, page of 5. Order "nazov" runs 25, 24, ... 1. The filter
// "cena % 2 = 1" leaves 1, 3, 5, ... 25.
INSTANTIATE_TEST_SUITE_P(
    Table, GridKeys,
    ::testing::Values(
        KeyCase{"", "", {}, "1/1/0"},
        KeyCase{"", "", {"Down"}, "2/1/1"},
        KeyCase{"", "", {"Up"}, "1/1/0"},
        KeyCase{"", "", {"Down", "Down", "Down", "Down", "Down"}, "6/2/4"},
        KeyCase{"", "", {"Down", "PgDn"}, "7/6/1"},
        KeyCase{"", "", {"Ctrl+End"}, "25/21/4"},
        KeyCase{"", "", {"Ctrl+End", "Down"}, "25/21/4"},
        KeyCase{"", "", {"Ctrl+End", "Up", "PgUp"}, "19/16/3"},
        KeyCase{"", "", {"Ctrl+End", "Up", "PgUp", "PgDn", "PgDn"}, "25/21/4"},
        KeyCase{"", "", {"PgDn", "PgDn", "PgUp", "PgUp", "PgUp"}, "1/1/0"},
        KeyCase{"", "", {"Ctrl+End", "Ctrl+Home"}, "1/1/0"},
        KeyCase{"nazov", "", {}, "25/25/0"},
        KeyCase{"nazov", "", {"PgDn", "Down"}, "19/20/1"},
        KeyCase{"nazov", "", {"Ctrl+End"}, "1/5/4"},
        KeyCase{"", "cena % 2 = 1", {"Down", "PgDn"}, "13/11/1"},
        KeyCase{"", "cena % 2 = 1", {"Ctrl+End", "Up"}, "23/17/3"},
        KeyCase{"nazov", "cena % 2 = 1", {"Ctrl+End"}, "1/9/4"}));

TEST(AreaGrid, FollowsThePointerAProgramMoves) {
  Fixture f;
  f.key("Down");
  f.key("Down");  // cursor on screen row 2
  f.area().set_order("nazov");
  ASSERT_TRUE(f.area().seek(zarn::expr::Value::character("N90")));  // record 10
  f.model().follow();
  EXPECT_EQ(f.state(), "10/12/2");  // the record keeps its screen row
  f.area().set_filter("cena > 20");
  f.area().go_top();
  f.model().follow();
  EXPECT_EQ(f.state(), "25/25/0");
  EXPECT_EQ(f.model().rowCount(), 5);
  // A short page is filled from before its top: the last page is full.
  f.area().set_filter("cena < 4");
  f.area().go_bottom();
  f.model().follow();
  EXPECT_EQ(f.model().rowCount(), 3);
  EXPECT_EQ(f.state(), "1/3/2");
}

TEST(AreaGrid, EmptyTableAndEmptyFilter) {
  for (int records : {0, 5}) {
    Fixture f(records);
    if (records) f.area().set_filter("cena > 100");
    f.area().go_top();
    f.model().follow();
    for (const char* k : {"Down", "PgDn", "Ctrl+End", "Up", "PgUp", "Ctrl+Home"}) {
      f.key(k);
      EXPECT_EQ(f.model().rowCount(), 0) << records << " " << k;
      EXPECT_TRUE(f.area().eof()) << records << " " << k;
      EXPECT_EQ(f.model().current_row(), -1);
    }
    f.model().toggle_mark(0);
    EXPECT_EQ(f.model().thumb().maximum, 0);
  }
}

TEST(AreaGrid, CellsColoursAndTheMarkColumn) {
  Fixture f;
  f.model().set_row_colours([](WorkArea& a) {
    return zarn::ui::RowColours{a.table().deleted() ? QColor(0, 255, 0) : QColor(Qt::white),
                                Qt::black};
  });
  f.model().refresh();
  AreaGridModel& m = f.model();
  EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "K01");
  EXPECT_EQ(m.data(m.index(1, 3), Qt::DisplayRole).toString(), "  2");  // picture 999
  EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Názov"));
  EXPECT_EQ(m.data(m.index(2, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m.data(m.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(m.data(m.index(2, 1), Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
  EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(f.grid->view()->horizontalHeader()->sectionsMovable());

  // A click in the mark column asks the handler, standing on the row's record; the grid itself
  // never writes the flag.
  std::vector<uint32_t> asked;
  m.set_mark_handler([&] { asked.push_back(f.area().recno()); });
  QTest::mouseClick(f.grid->view()->viewport(), Qt::LeftButton, {},
                    f.grid->view()->visualRect(m.index(1, 0)).center());
  m.setData(m.index(3, 0), Qt::Checked, Qt::CheckStateRole);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], 4u);
  EXPECT_FALSE(f.area().table().deleted());
}

TEST(AreaGrid, ThumbExactForAnOrderAndMovesTheGrid) {
  Fixture f;
  f.area().set_order("nazov");
  f.area().go_top();
  f.model().follow();
  f.key("PgDn");  // record 20, the 6th in the order
  f.key("Down");
  f.key("Up");
  EXPECT_FALSE(f.model().thumb().exact) << "carried along by the movements until the thumb is taken";
  EXPECT_EQ(f.model().thumb().value, 5);
  f.model().build_places();
  AreaGridModel::Thumb t = f.model().thumb();
  EXPECT_TRUE(t.exact);
  EXPECT_EQ(t.maximum, 24);
  EXPECT_EQ(t.value, 5);
  f.model().go_to_thumb(24);
  EXPECT_EQ(f.area().recno(), 1u);
  f.area().set_filter("cena % 2 = 0");
  f.model().follow();
  EXPECT_FALSE(f.model().thumb().exact);
  QApplication::processEvents();
  EXPECT_EQ(f.grid->thumb_bar()->maximum(), 24);
}

}  // namespace
