// Help in the demo module's list of items and its item form: Ctrl+F1 and the form's "Pomoc"
// open the handbook at the screen's page in the viewer stand-in; F1 and F2 on a field of the
// form act as its double and right click, and the browse has its own F1 back afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "runtime/ui/bound_control.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "shell/help/help_pdf.h"
#include "tests/shell/menus/menus_fixture.h"

namespace {

using Args = std::optional<std::vector<std::string>>;

class DemoHelp : public MenusTest {};

void press(QDialog& form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (!QApplication::focusWidget()) {
    form.activateWindow();
    QApplication::setActiveWindow(&form);
  }
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, key, mods);
  QApplication::processEvents();
}

std::string binding(const char* key) {
  const zarn::ui::Binding* b = zarn::ui::KeyTrap::instance().map().find(key);
  return b ? b->name : std::string();
}

TEST_F(DemoHelp, BrowseAndItemFormOpenTheirPagesAndFieldsTakeF1AndF2) {
  zarn::help::nastav("DM", true);
  Args in_browse, in_form, by_button;
  std::vector<std::string> clicks;
  std::string f1_back_in_browse;
  run_module("DM", [&](QDialog& menu) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    zarn::ui::ModalScript::push([&](QDialog& browse) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&browse));
      press(browse, Qt::Key_F1, Qt::ControlModifier);
      in_browse = viewer_args();
      press(browse, Qt::Key_E);  // the item form, the script below
      f1_back_in_browse = binding("F1");
      press(browse, Qt::Key_Escape);
    });
    zarn::ui::ModalScript::push([&](QDialog& form) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      form.grab().save(QString::fromStdString(artifact("demo_item_form_help.png")));
      press(form, Qt::Key_F1, Qt::ControlModifier);
      in_form = viewer_args();
      auto* pomoc = form.findChild<QPushButton*>("f1");
      ASSERT_NE(pomoc, nullptr);
      QTest::mouseClick(pomoc, Qt::LeftButton);
      by_button = viewer_args();
      // The date field: its own double and right click stand for what the field offers.
      QWidget* datum = nullptr;
      for (QWidget* w : form.findChildren<QWidget*>())
        if (QString(w->metaObject()->className()).endsWith("TDatum")) datum = w;
      ASSERT_NE(datum, nullptr);
      zarn::ui::BoundControl* c = zarn::ui::bound_control(datum);
      ASSERT_NE(c, nullptr);
      c->double_click = [&] { clicks.push_back("double"); };
      c->right_click = [&] { clicks.push_back("right"); };
      datum->setFocus(Qt::OtherFocusReason);
      press(form, Qt::Key_F1);
      press(form, Qt::Key_F2);
      press(form, Qt::Key_Escape);  // to "Zruš"
      press(form, Qt::Key_Space);
    });
    // "Položky" > "Zoznam položiek": the item list.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Return})
      QTest::keyClick(QApplication::focusWidget(), key);
    menu.hide();
  });
  EXPECT_EQ(zarn::ui::ModalScript::pending(), 0);
  ASSERT_TRUE(in_browse) << "Ctrl+F1 in the browse started no viewer";
  EXPECT_EQ(*in_browse, (std::vector<std::string>{"/A", "Page=3", handbook()}));
  ASSERT_TRUE(in_form) << "Ctrl+F1 in the item form started no viewer";
  EXPECT_EQ(*in_form, (std::vector<std::string>{"/A", "Page=4", handbook()}));
  ASSERT_TRUE(by_button) << "Pomoc in the item form started no viewer";
  EXPECT_EQ(*by_button, (std::vector<std::string>{"/A", "Page=4", handbook()}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"double", "right"}));
  EXPECT_EQ(f1_back_in_browse, "pomocf1t");
}

}  // namespace
