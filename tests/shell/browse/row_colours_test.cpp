// Row colours by rule, read back from the painted grid: the background in the free part of each
// row's Cena cell, and whether red text shows in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "shell/browse/descriptor.h"
#include "shell/core/session.h"
#include "tests/shell/browse/browse_fixture.h"

namespace browse_test {
namespace {

struct ColourCase {
  const char* commands;  // "EAM": the editable look; "X": the plain look unless a block is given
  bool deletion;
  bool sum_rows;         // records 3 and 4 are sum rows
  const char* marked;
  const char* block;
  std::vector<const char*> backgrounds;  // records 2..6 (record 1 holds the cursor)
  bool red_text_on_2;
  bool plain = false;    // the plain look forced (gen_grid's edit-look flag)
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.commands << (c.deletion ? " deletion" : "") << (c.sum_rows ? " sum rows" : "") << " marked "
      << c.marked << " block '" << c.block << "'";
}

std::string name(QColor c) { return c.name().toStdString(); }

class RowColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(RowColours, PaintedByTheFirstMatchingRule) {
  const ColourCase& c = GetParam();
  auto& vars = zarn::publics().vars;
  vars.set("fr01rgb", zarn::Value::numeric(210 + 256 * 230 + 65536 * 250));
  vars.set("fr02rgb", zarn::Value::numeric(250 + 256 * 240 + 65536 * 210));
  vars.set("fr06rgb", zarn::Value::numeric(255 + 256 * 255 + 65536 * 128));
  BrowseSetup s;
  s.with(c.commands, c.deletion);
  s.sum_rows = c.sum_rows;
  s.marked = c.marked;
  s.block = c.block;
  if (c.plain) s.edit_look = false;
  Browse b(s);
  b.grid->grid_model()->refresh();
  QApplication::processEvents();
  QTableView* v = b.grid->view();
  QImage shot = v->viewport()->grab().toImage();
  auto* m = b.grid->grid_model();
  for (int row = 1; row <= 5; ++row) {
    QRect cell = v->visualRect(m->index(row, 2));
    QColor bg = shot.pixelColor(cell.right() - 3, cell.center().y());
    EXPECT_EQ(name(bg), c.backgrounds[size_t(row - 1)]) << "record " << row + 1;
  }
  QRect cell2 = v->visualRect(m->index(1, 2));
  bool red = false;
  for (int x = cell2.left(); x < cell2.right(); ++x)
    for (int y = cell2.top(); y < cell2.bottom(); ++y) {
      QColor p = shot.pixelColor(x, y);
      red |= p.red() > 200 && p.green() < 90 && p.blue() < 90;
    }
  EXPECT_EQ(red, c.red_text_on_2);
  for (const char* n : {"fr01rgb", "fr02rgb", "fr06rgb"}) vars.release(n);
}

// fr01 #d2e6fa, fr02 #faf0d2, fr06 #ffff80; green #00ff00, cyan #00ffff, white #ffffff.
INSTANTIATE_TEST_SUITE_P(
    Table, RowColours,
    ::testing::Values(
        ColourCase{"EAM", false, true, "24", "cena = 50",
                   {"#00ff00", "#ffffff", "#00ffff", "#ffff80", "#faf0d2"}, false},
        ColourCase{"EAM", true, true, "24", "cena = 50",
                   {"#00ff00", "#ffffff", "#00ff00", "#ffff80", "#faf0d2"}, true},
        ColourCase{"X", false, true, "24", "cena = 50",
                   {"#00ff00", "#ffffff", "#00ffff", "#ffff80", "#d2e6fa"}, false, true},
        ColourCase{"X", false, false, "25", "cena >= 50",
                   {"#00ff00", "#d2e6fa", "#d2e6fa", "#808080", "#c0c0c0"}, false, true},
        // A block expression alone turns the editable look on.
        ColourCase{"X", false, false, "2", "cena = 50",
                   {"#00ff00", "#faf0d2", "#faf0d2", "#ffff80", "#faf0d2"}, false},
        // Only X allowed and no block: the plain look, marked rows green.
        ColourCase{"X", false, false, "2", "",
                   {"#00ff00", "#d2e6fa", "#d2e6fa", "#d2e6fa", "#d2e6fa"}, false}));

}  // namespace
}  // namespace browse_test
