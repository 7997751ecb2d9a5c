// Menus built here rather than by a module: the three columns side by side (tl_stav empty) and a
// submenu that would run below the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "runtime/ui/forms.h"
#include "shell/core/session.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/tile_classes.h"
#include "shell/menus/dajtlzob.h"
#include "shell/menus/menu_layout.h"
#include "shell/menus/robnaesc.h"
#include "tests/shell/menus/menus_fixture.h"

namespace {

using zarn::Value;
namespace menus = zarn::menus;

constexpr int kLeft = 300, kSkip = 290, kTopSkip = 40;

zarn::Variables& vars() { return zarn::publics().vars; }

// Menu `code` of `count` entries without an array, its buttons at `left` from `top` on.
void buttons(QWidget* form, const std::string& code, int count, int left, int top) {
  vars().set("tl_pocmax" + code, Value::numeric(count));
  for (int i = 1; i <= count; ++i) {
    auto* b = new zarn::forms::TlTrieda(form);
    b->setObjectName(QString::fromStdString("CMD" + code + menus::entry_text(i)));
    b->setText(QString("%1 %2").arg(QString::fromStdString(code)).arg(i));
    b->move(left, top + (i - 1) * kTopSkip);
    b->show();
  }
}

class MenuLayout : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    vars().set("scr_width", Value::numeric(1160));
    vars().set("scr_height", Value::numeric(400));
    vars().set("tl_lft", Value::numeric(kLeft));
    vars().set("tl_lftskip", Value::numeric(kSkip));
    vars().set("tl_topskip", Value::numeric(kTopSkip));
    vars().set("tl_ciara", Value::numeric(-1));
    form = std::make_unique<zarn::forms::Frmmanager>();
    for (const char* name : {"shp01", "shp02", "shp04"}) (new zarn::forms::ShpOrig(form.get()))->setObjectName(name);
    menus::set_ofrmmanager(form.get());
  }
  void TearDown() override {
    menus::set_ofrmmanager(nullptr);
    form.reset();
    for (const char* name : {"tl_pocmax1", "tl_pocmax2", "tl_pocmax3", "tl_pocmax105", "scr_height"}) vars().release(name);
    MenusTest::TearDown();
  }
  std::unique_ptr<zarn::forms::Frmmanager> form;
};

TEST_F(MenuLayout, SideBySideRightAndLeftKeepTheEntryOrTakeTheShorterColumnsLast) {
  buttons(form.get(), "1", 4, kLeft, 20);
  buttons(form.get(), "2", 2, kLeft + kSkip, 20);
  buttons(form.get(), "3", 3, kLeft + 2 * kSkip, 20);
  menus::set_tl_stav("");
  struct Move {
    bool right;
    const char* focus;
    int marker_left;
  } moves[] = {
      {true, "CMD202", kLeft + kSkip - 9},       // entry 4 of column 1: column 2 has 2
      {true, "CMD302", kLeft + 2 * kSkip - 9},
      {true, "CMD102", kLeft - 9},               // from the third to the first
      {false, "CMD302", kLeft + 2 * kSkip - 9},  // Left from the first to the third
      {false, "CMD202", kLeft + kSkip - 9},
  };
  bool ran = false;
  zarn::ui::ModalScript::push([&](QDialog& f) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    menus::focus_button(menus::menu_button("CMD104"));
    for (const Move& m : moves) {
      m.right ? menus::robdopra() : menus::robdolft();
      EXPECT_EQ(focused_name(f), m.focus);
      EXPECT_EQ(menus::marker(1)->x(), m.marker_left) << m.focus;
      EXPECT_EQ(menus::tl_stav(), "") << "the columns stay side by side";
    }
    ran = true;
  });
  zarn::ui::run_modal(*form);
  EXPECT_TRUE(ran);
}

// A submenu of six entries below the last of four first-level entries on a form 400 high: it
// starts 15 above its parent and moves up by whole entry distances until it ends above 370.
TEST_F(MenuLayout, ASubmenuThatWouldRunBelowTheFormMovesUpByEntryDistances) {
  buttons(form.get(), "1", 5, kLeft, 180);  // CMD105 at 340
  buttons(form.get(), "105", 6, kLeft + kSkip, 0);
  menus::dajtlzob(true, "105");
  const int parent_top = menus::menu_button("CMD105")->y();
  const int first = menus::menu_button("CMD10501")->y();
  EXPECT_EQ((parent_top - 15 - first) % kTopSkip, 0) << "moved by whole entry distances";
  EXPECT_LE(first + 6 * kTopSkip, 400 - 30) << "ends above the form's bottom";
  EXPECT_GT(first + 6 * kTopSkip + kTopSkip, 400 - 30) << "moved no further than needed";
  EXPECT_EQ(menus::menu_button("CMD10506")->y(), first + 5 * kTopSkip);
  EXPECT_EQ(menus::menu_button("CMD10501")->toolTip(), menus::menu_button("CMD10501")->statusTip());
}

}  // namespace
