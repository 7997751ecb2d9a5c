#include "runtime/ui/key_map.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace zarn::ui;

TEST(KeyNames, ParseAndNameAreInverse) {
  struct Case {
    const char* name;
    Qt::KeyboardModifiers mods;
    Qt::Key key;
    const char* canonical;
  };
  const Case cases[] = {
      {"F1", Qt::NoModifier, Qt::Key_F1, "F1"},
      {"F12", Qt::NoModifier, Qt::Key_F12, "F12"},
      {"Shift+F11", Qt::ShiftModifier, Qt::Key_F11, "Shift+F11"},
      {"ctrl+f12", Qt::ControlModifier, Qt::Key_F12, "Ctrl+F12"},
      {"Alt+F4", Qt::AltModifier, Qt::Key_F4, "Alt+F4"},
      {"Shift+Ctrl+F5", Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F5, "Ctrl+Shift+F5"},
      {"Ctrl+PgUp", Qt::ControlModifier, Qt::Key_PageUp, "Ctrl+PgUp"},
      {"PgDn", Qt::NoModifier, Qt::Key_PageDown, "PgDn"},
      {"Ins", Qt::NoModifier, Qt::Key_Insert, "Ins"},
      {"Home", Qt::NoModifier, Qt::Key_Home, "Home"},
      {"End", Qt::NoModifier, Qt::Key_End, "End"},
      {"Enter", Qt::NoModifier, Qt::Key_Return, "Enter"},
      {"Esc", Qt::NoModifier, Qt::Key_Escape, "Esc"},
      {"Ctrl+Left", Qt::ControlModifier, Qt::Key_Left, "Ctrl+Left"},
      {"a", Qt::NoModifier, Qt::Key_A, "A"},
      {"Ctrl+D", Qt::ControlModifier, Qt::Key_D, "Ctrl+D"},
  };
  for (const auto& c : cases) {
    const auto key = parse_key(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(*key, QKeyCombination(c.mods, c.key)) << c.name;
    EXPECT_EQ(key_name(*key), c.canonical) << c.name;
  }
  for (const char* bad : {"", "F0", "F13", "Hyper+F1", "Ctrl+", "PageUp", "AB", "+F1"})
    EXPECT_FALSE(parse_key(bad)) << bad;
  KeyMap map;
  EXPECT_THROW(map.bind("F13", "x", {}), std::invalid_argument);
}

TEST(KeyMapLookup, EnterOnTheKeypadAndShiftedLetters) {
  KeyMap map;
  map.bind("Enter", "ok", {});
  map.inert("N");
  map.bind("Shift+F1", "s", {});
  EXPECT_NE(map.find(QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)), nullptr);
  EXPECT_NE(map.find(QKeyCombination(Qt::ShiftModifier, Qt::Key_N)), nullptr);
  EXPECT_EQ(map.find(QKeyCombination(Qt::ControlModifier, Qt::Key_N)), nullptr);
  EXPECT_EQ(map.find(QKeyCombination(Qt::Key_F1)), nullptr);
  map.clear("N");
  EXPECT_EQ(map.find("N"), nullptr);
}

class KeyTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trap.map().clear_all();
    edit.show();
    edit.activateWindow();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
  }
  void TearDown() override {
    trap.map().clear_all();
    trap.set_inert_action({});
  }
  KeyTrap& trap = KeyTrap::instance();
  QLineEdit edit;
};

TEST_F(KeyTrapTest, BoundKeysRunTheirCommandAndNeverReachTheWidget) {
  int runs = 0, inert = 0;
  trap.map().bind("X", "count", [&] { ++runs; });
  trap.map().inert("F5");
  trap.set_inert_action([&] { ++inert; });
  QTest::keyClicks(&edit, "axXb");
  QTest::keyClick(&edit, Qt::Key_F5);
  EXPECT_EQ(edit.text(), "ab");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(inert, 1);
  trap.map().clear("X");
  QTest::keyClick(&edit, Qt::Key_X);
  EXPECT_EQ(edit.text(), "abx");
}

TEST_F(KeyTrapTest, BoundKeysOutrankShortcuts) {
  int action = 0, bound = 0;
  QAction refresh(&edit);
  refresh.setShortcut(QKeySequence(Qt::Key_F5));
  refresh.setShortcutContext(Qt::WindowShortcut);
  edit.addAction(&refresh);
  QObject::connect(&refresh, &QAction::triggered, [&] { ++action; });
  QTest::keyClick(&edit, Qt::Key_F5);
  ASSERT_EQ(action, 1) << "the shortcut works while F5 is not bound";
  trap.map().bind("F5", "refresh", [&] { ++bound; });
  QTest::keyClick(&edit, Qt::Key_F5);
  EXPECT_EQ(action, 1);
  EXPECT_EQ(bound, 1);
}

TEST_F(KeyTrapTest, SaveAndRestoreGiveBackTheCallersMap) {
  trap.map().bind("F2", "caller", {});
  const auto before = trap.map().describe();
  const auto depth = trap.saved_depth();
  {
    SavedKeyMap saved;
    trap.map().clear_all();
    trap.map().inert("F2");
    trap.map().bind("Esc", "dialog", {});
    EXPECT_NE(trap.map().describe(), before);
  }
  EXPECT_EQ(trap.map().describe(), before);
  EXPECT_EQ(trap.saved_depth(), depth);
  EXPECT_THROW(trap.restore(), std::logic_error);
}

TEST_F(KeyTrapTest, StuffedKeysArriveAfterQueuedOnesAndTheARuleTypesAacute) {
  trap.map().stuff("A", QString::fromUtf8("á"));
  QTest::keyClicks(&edit, "bA");
  QApplication::processEvents();
  EXPECT_EQ(edit.text(), QString::fromUtf8("bá"));

  stuff_keys("xyz");
  clear_typeahead();
  QApplication::processEvents();
  EXPECT_EQ(edit.text(), QString::fromUtf8("bá")) << "a cleared buffer delivers nothing";

  stuff_keys("ok");
  QApplication::processEvents();
  EXPECT_EQ(edit.text(), QString::fromUtf8("báok"));
}
