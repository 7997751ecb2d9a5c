// The demo module's menu driven by keys and mouse: one table of steps, each checked for the
// focused entry, the open menu path, what is shown, the action that ran, and the marker behind
// the focused entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/core/session.h"
#include "shell/dialogs/mess_box.h"
#include "shell/help/help_pdf.h"
#include "shell/util/variables.h"
#include "tests/shell/menus/menus_fixture.h"

namespace {

using zarn::Value;

struct Step {
  const char* what;
  const char* key;     // a key typed into the focus, or
  const char* click;   // a button clicked with the mouse
  const char* focus;   // the entry that has the focus afterwards
  const char* stav;    // tl_stav afterwards
  const char* shown;   // an entry that must be visible ("" nothing to check)
  const char* hidden;  // an entry that must be hidden
  const char* akcia;   // the last action that ran (nullptr: none since the last step that ran one)
  const char* shot = nullptr;
};

// clang-format off
const Step kSteps[] = {
  // what                                   key      click         focus          stav     shown         hidden        akcia
  {"first entry at the start",              nullptr, nullptr,      "CMD101",      "1",     "CMD104",     "CMD201",     nullptr, "menu-column1.png"},
  {"Down",                                  "Down",  nullptr,      "CMD102",      "1",     "",           "",           nullptr},
  {"Down skips the disabled entry",         "Down",  nullptr,      "CMD104",      "1",     "CMD103",     "",           nullptr},
  {"Down on the last wraps to the first",   "Down",  nullptr,      "CMD101",      "1",     "",           "",           nullptr},
  {"Up on the first wraps to the last",     "Up",    nullptr,      "CMD104",      "1",     "",           "",           nullptr},
  {"Up skips the disabled entry",           "Up",    nullptr,      "CMD102",      "1",     "",           "",           nullptr},
  {"Home",                                  "Home",  nullptr,      "CMD101",      "1",     "",           "",           nullptr},
  {"End",                                   "End",   nullptr,      "CMD104",      "1",     "",           "",           nullptr},
  {"PgUp",                                  "PgUp",  nullptr,      "CMD101",      "1",     "",           "",           nullptr},
  {"Right shows column 2",                  "Right", nullptr,      "CMD201",      "2",     "CMD202",     "CMD101",     nullptr},
  {"Tab as Right",                          "Tab",   nullptr,      "CMD301",      "3",     "CMD302",     "CMD201",     nullptr},
  {"Right on column 3 shows column 1",      "Right", nullptr,      "CMD101",      "1",     "CMD101",     "CMD301",     nullptr},
  {"Left on column 1 shows column 3",       "Left",  nullptr,      "CMD301",      "3",     "CMD301",     "CMD101",     nullptr},
  {"the column button of column 1",         nullptr, "lab01",      "CMD101",      "1",     "CMD101",     "CMD301",     nullptr},
  {"the shown column's button: no change",  nullptr, "lab01",      "lab01",       "1",     "CMD101",     "",           nullptr},
  {"a click on a disabled entry: nothing",  nullptr, "CMD103",     "lab01",       "1",     "",           "",           nullptr},
  {"click on > opens the second level",     nullptr, "CMD102",     "CMD10201",    "102",   "CMD10203",   "",           "102"},
  {"Down in the second level",              "Down",  nullptr,      "CMD10202",    "102",   "",           "",           nullptr},
  {"Down past the separator",               "Down",  nullptr,      "CMD10203",    "102",   "",           "",           nullptr},
  {"Enter on > opens the third level",      "Enter", nullptr,      "CMD1020301",  "10203", "CMD1020303", "",           "10203", "menu-three-levels.png"},
  {"Down skips the disabled third entry",   "Down",  nullptr,      "CMD1020303",  "10203", "",           "",           nullptr},
  {"a third-level action",                  "Enter", nullptr,      "CMD1020303",  "10203", "",           "",           "1020303"},
  {"Right with a submenu open: as Esc",     "Right", nullptr,      "CMD10203",    "102",   "CMD10201",   "CMD1020301", nullptr},
  {"Esc closes the second level",           "Esc",   nullptr,      "CMD102",      "1",     "CMD101",     "CMD10201",   nullptr},
  {"a click on column 2's button",          nullptr, "lab02",      "CMD201",      "2",     "CMD201",     "CMD101",     nullptr},
  {"a submenu with a common action",        nullptr, "CMD202",     "CMD20201",    "202",   "CMD20202",   "",           "202"},
  {"its entry runs the common action",      nullptr, "CMD20202",   "CMD20202",    "202",   "",           "",           "klik2 20202", "menu-second-click.png"},
  {"Left with a submenu open: as Esc",      "Left",  nullptr,      "CMD202",      "2",     "CMD201",     "CMD20201",   nullptr},
};
// clang-format on

QWidget* part(QDialog& form, const char* name) { return form.findChild<QWidget*>(name); }

// The marker of the focused entry's level stands 9 points left of it and 1 above it.
void expect_marker(QDialog& form, const std::string& focus) {
  const char* marker = focus.size() == 6 ? "shp01" : focus.size() == 8 ? "shp02" : "shp04";
  QWidget* m = part(form, marker);
  QWidget* b = part(form, focus.c_str());
  ASSERT_TRUE(m && b);
  EXPECT_TRUE(m->isVisible()) << marker;
  EXPECT_EQ(m->pos(), b->pos() + QPoint(-9, -1)) << marker;
}

void act(QDialog& form, const Step& s) {
  if (s.key) {
    const std::optional<QKeyCombination> key = zarn::ui::parse_key(s.key == std::string("Enter") ? "Enter" : s.key);
    ASSERT_TRUE(key) << s.key;
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    const Qt::Key k = s.key == std::string("Enter") ? Qt::Key_Return : key->key();
    QTest::keyClick(target, k, key->keyboardModifiers());
  } else if (s.click) {
    QWidget* b = part(form, s.click);
    ASSERT_TRUE(b) << s.click;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QApplication::processEvents();
}

class MenuNavigation : public MenusTest {};

TEST_F(MenuNavigation, KeysAndMouseThroughThreeColumnsAndThreeLevels) {
  zarn::Variables& vars = zarn::publics().vars;
  bool finished = false, hidden_by_esc = false;
  std::optional<std::vector<std::string>> help;
  zarn::help::nastav("DM", true);  // as the tile that starts the module does
  run_module("DM", [&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    std::string last_action;
    for (const Step& s : kSteps) {
      SCOPED_TRACE(s.what);
      vars.release("dm_akcia");
      act(form, s);
      EXPECT_EQ(focused_name(form), s.focus);
      EXPECT_EQ(zarn::text(vars, "tl_stav").value_or("?"), s.stav);
      if (*s.shown) {
        EXPECT_TRUE(part(form, s.shown) && part(form, s.shown)->isVisible()) << s.shown;
      }
      if (*s.hidden) {
        EXPECT_TRUE(part(form, s.hidden) && part(form, s.hidden)->isHidden()) << s.hidden;
      }
      EXPECT_EQ(zarn::text(vars, "dm_akcia").value_or(""), s.akcia ? s.akcia : "");
      if (std::string(s.focus).rfind("CMD", 0) == 0) expect_marker(form, s.focus);
      if (s.shot) form.grab().save(QString::fromStdString(artifact(s.shot)));
    }
    // The column got its access keys back when its submenu closed.
    EXPECT_EQ(static_cast<QPushButton*>(part(form, "CMD201"))->text(), "&Farby obrazovky");
    // Ctrl+F1 on the menu screen: the handbook at the screen's page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ControlModifier);
    help = viewer_args();
    // Esc on the first level hides the form, which ends the module's menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    hidden_by_esc = form.isHidden();
    finished = true;
  });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(hidden_by_esc);
  ASSERT_TRUE(help) << "Ctrl+F1 started no viewer";
  EXPECT_EQ(*help, (std::vector<std::string>{"/A", "Page=2", handbook()}));
}

}  // namespace

namespace {

// The first entry opens the module's book by its procedure name; back from it, the menu has the
// focus on that entry again.
TEST_F(MenuNavigation, TheFirstEntryOpensTheBook) {
  std::string browse_title, focus_after;
  run_module("DM", [&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    zarn::ui::ModalScript::push([&](QDialog& browse) { browse_title = browse.windowTitle().toStdString(); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    focus_after = focused_name(form);
    EXPECT_TRUE(form.isVisible());
    form.hide();
  });
  EXPECT_EQ(browse_title, "Kniha zápisov - demo");
  EXPECT_EQ(focus_after, "CMD101");
  EXPECT_EQ(zarn::text(zarn::publics().vars, "dm_akcia").value_or(""), "101");
}

}  // namespace

namespace {

// Ctrl+F1 in a message box that a menu command shows over the menu: the menu screen's page.
TEST_F(MenuNavigation, CtrlF1InAMessageBoxOverTheMenuOpensTheMenusPage) {
  zarn::dialogs::set_unattended({});
  zarn::help::nastav("DM", true);
  std::optional<std::vector<std::string>> help;
  std::string box_title;
  run_module("DM", [&](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);  // column 3
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // O module
    ASSERT_EQ(focused_name(form), "CMD302");
    zarn::ui::ModalScript::push([&](QDialog& box) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
      box_title = box.windowTitle().toStdString();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ControlModifier);
      help = viewer_args();
      box.findChildren<QPushButton*>().front()->click();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    form.hide();
  });
  EXPECT_EQ(box_title, "O MODULE");
  ASSERT_TRUE(help) << "Ctrl+F1 in the box started no viewer";
  EXPECT_EQ(*help, (std::vector<std::string>{"/A", "Page=2", handbook()}));
}

}  // namespace

namespace {

// Entries that have no screen of their own in the demo tell the user so in the wait window; the
// new entry of the book says that it was written.
TEST_F(MenuNavigation, EntriesWithoutAScreenSaySoInTheWaitWindow) {
  struct Case {
    const char* procedure;
    const char* note;
  };
  const Case cases[] = {
      {"zobdmmnu.robna201", "** táto voľba je v demo module len ukážkou menu **"},
      {"zobdmmnu.robna1020301", "** táto voľba je v demo module len ukážkou menu **"},
      {"zobdmmnu.robna1020303", "** táto voľba je v demo module len ukážkou menu **"},
      {"zobdmmnu.dm_klik2", "** táto voľba je v demo module len ukážkou menu **"},
      {"zobdmmnu.robna104", "<< nový zápis je v knihe zápisov >>"},
  };
  run_module("DM", [&](QDialog& form) {
    for (const Case& c : cases) {
      zarn::ui::clear_wait_window();
      zarn::core::procedures().call(c.procedure);
      EXPECT_EQ(zarn::ui::wait_window_text().toStdString(), c.note) << c.procedure;
    }
    form.hide();
  });
}

}  // namespace
