#include "shell/dialogs/pause.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "runtime/ui/key_map.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/session.h"
#include "shell/util/text.h"

using namespace zarn;

namespace {

class PauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    publics() = Session{};
    ui::KeyTrap::instance().map().clear_all();
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
  }
  void TearDown() override { ui::clear_wait_window(); }
  // A key typed while the program is busy: queued for the field, not yet delivered.
  void type_ahead(char c) {
    ui::stuff_keys(QString(QChar(c)));
    QApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(c)));
  }
  // Types the key into whatever has the focus once the pause is running.
  void type_during(int ms, Qt::Key key) {
    QTimer::singleShot(ms, [key] { QTest::keyClick(QApplication::focusWidget(), key); });
  }
  std::string k_hod() const { return publics().vars.find("k_hod")->value.text; }

  QLineEdit edit;
};

TEST_F(PauseTest, LeavesNoKeyInTheBuffer) {
  type_ahead('a');
  type_ahead('b');
  dialogs::zadrz();
  QApplication::processEvents();
  EXPECT_EQ(edit.text(), "");

  // A key pressed during the pause ends it and goes nowhere.
  type_during(30, Qt::Key_X);
  dialogs::zadrz(5);
  QApplication::processEvents();
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(ui::wait_window_text(), "");

  // The same with a text shown afterwards, which waits for its own key.
  type_during(30, Qt::Key_Y);
  dialogs::zadrz(0.01, false, "Hotovo");
  EXPECT_EQ(ui::last_wait_window_text(), "Hotovo");
  EXPECT_EQ(ui::wait_window_text(), "");
  EXPECT_EQ(edit.text(), "");
}

TEST_F(PauseTest, WaitingForAKeyStoresItInKHod) {
  type_during(20, Qt::Key_N);
  dialogs::zadrz(10, true, t1250("Pokračovať? (A/N)"));
  EXPECT_EQ(k_hod(), "n");
  EXPECT_EQ(ui::last_wait_window_text(), QString::fromUtf8("Pokračovať? (A/N)"));
  EXPECT_EQ(edit.text(), "");

  dialogs::zadrz(0.05, true, t1250("Čakám"));
  EXPECT_EQ(k_hod(), "") << "the time ran out";
  type_during(20, Qt::Key_F5);
  dialogs::zadrz(10, true, t1250("Čakám"));
  EXPECT_EQ(k_hod(), "") << "a key without a character";
}

}  // namespace
