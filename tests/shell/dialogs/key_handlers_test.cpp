#include "shell/core/procedures.h"
#include "shell/dialogs/key_handlers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "runtime/ui/key_map.h"
#include "runtime/ui/wait_window.h"

using namespace zarn;

TEST(KeyHandlers, InertKeysAndCtrlF12ShowTheNoteUnlessTheCheckProgramIsThere) {
  const QString note = QString::fromUtf8("** tento kláves je pre tento prípad nefunkčný **");
  dialogs::install_key_handlers();
  ui::KeyMap& map = ui::KeyTrap::instance().map();
  map.clear_all();
  map.inert("F6");
  map.bind("Ctrl+F12", "kontr", dialogs::kontr);
  QLineEdit edit;
  edit.show();
  QApplication::setActiveWindow(&edit);
  edit.setFocus();

  QTest::keyClick(&edit, Qt::Key_F6);
  EXPECT_EQ(ui::wait_window_text(), note);
  ui::clear_wait_window();
  QTest::keyClick(&edit, Qt::Key_F12, Qt::ControlModifier);
  EXPECT_EQ(ui::wait_window_text(), note);
  ui::clear_wait_window();

  int runs = 0;
  core::procedures().add(core::kGeCtf12, [&] { ++runs; });
  QTest::keyClick(&edit, Qt::Key_F12, Qt::ControlModifier);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ui::wait_window_text(), "");
  core::procedures().remove(core::kGeCtf12);
  map.clear_all();
}
