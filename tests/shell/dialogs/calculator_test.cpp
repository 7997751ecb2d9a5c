#include "shell/dialogs/calculator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "runtime/ui/app_window.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/wait_window.h"
#include "shell/dialogs/calc_engine.h"
#include "shell/dialogs/standard_keys.h"
#include "shell/core/session.h"

using namespace zarn;

namespace {

TEST(CalcEngine, KeysWorkAsOnAPocketCalculator) {
  struct Case {
    const char* keys;
    const char* display;
    double memory = 0;
  };
  const Case cases[] = {
      {"2*3=", "6"},
      {"2*3+4=", "10"},           // each operation applies when the next is pressed
      {"10/4=", "2,5"},
      {"1,5*2=", "3"},
      {"1.5*2=", "3"},
      {",5+1=", "1,5"},
      {"0,1+0,2=", "0,3"},
      {"2+*3=", "6"},             // a second operation key replaces the first
      {"5+3C4=", "9"},            // C clears the number being typed
      {"5+3CC4=", "4"},           // CC clears the result as well
      {"123\b\b9=", "19"},
      {"9Q", "3"},
      {"5N", "-5"},
      {"5N3", "-53"},             // the sign stays with the number being typed
      {"8-5N=", "13"},
      {"2A3AR", "5", 5},
      {"7SR", "-7", -7},
      {"2AZR", "0"},
      {"4*R=", "0"},
      {"3*3=A4+R=", "13", 9},
      {"5=3", "3"},               // a new number after a result
      {"1/0=", "E"},
      {"1/0=7+", "E"},            // nothing but C works after an error
      {"1/0=C7", "7"},
      {"4NQ", "E"},
      {"1234567890123456789", "123456789012345"},
  };
  for (const Case& c : cases) {
    dialogs::CalcEngine e;
    for (const char* k = c.keys; *k; ++k) EXPECT_TRUE(e.key(*k)) << c.keys << " at " << *k;
    EXPECT_EQ(e.display(), c.display) << c.keys;
    EXPECT_EQ(e.memory(), c.memory) << c.keys;
  }
  dialogs::CalcEngine e;
  EXPECT_FALSE(e.key('x'));
  EXPECT_FALSE(e.key('%'));
}

TEST(CalcEngine, ResultCompletesThePendingOperationAndLoadedValuesAreOperands) {
  dialogs::CalcEngine e;
  for (char k : std::string("2*3")) e.key(k);
  EXPECT_EQ(e.value(), 3);
  EXPECT_EQ(e.result(), 6);

  e.load(10);
  EXPECT_EQ(e.display(), "10");
  for (char k : std::string("+5")) e.key(k);
  EXPECT_EQ(e.result(), 15);
  e.load(10);
  e.key('7');  // typing replaces the loaded value
  EXPECT_EQ(e.result(), 7);
  e.load(-0.25);
  EXPECT_EQ(e.display(), "-0,25");

  for (char k : std::string("1/0")) e.key(k);
  EXPECT_EQ(e.result(), std::nullopt);

  e.load(1e300);
  for (char k : std::string("*999999999999999=")) e.key(k);
  EXPECT_EQ(e.display(), "E") << "overflow";
  EXPECT_EQ(e.result(), std::nullopt);
}

// A form with a numeric field bound to the variable "suma".
class CalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    publics() = Session{};
    publics().vars.set("suma", Value::numeric(10));
    dialogs::set_edited_field({[this] { return bound; }, {}});
    auto* layout = new QVBoxLayout(&form);
    edit = new QLineEdit(&form);
    edit->setObjectName("txtsuma");
    layout->addStretch();
    layout->addWidget(edit);
    form.resize(640, 400);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    dialogs::cistif();
    before = ui::KeyTrap::instance().map().describe();
    depth = ui::KeyTrap::instance().saved_depth();
  }
  void TearDown() override {
    dialogs::calc(0);
    dialogs::presun();
    dialogs::set_edited_field({});
    ui::KeyTrap::instance().map().clear_all();
    ui::clear_wait_window();
  }
  void type(const char* keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
  void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  double suma() const { return publics().vars.find("suma")->value.number; }
  void expect_keys_as_before() {
    EXPECT_EQ(ui::KeyTrap::instance().map().describe(), before);
    EXPECT_EQ(ui::KeyTrap::instance().saved_depth(), depth);
  }

  QWidget form;
  QLineEdit* edit = nullptr;
  std::string bound = "suma";
  std::vector<std::string> before;
  std::size_t depth = 0;
};

TEST_F(CalculatorTest, F10StoresTheResultIntoTheNumericVariable) {
  press(Qt::Key_F10);
  dialogs::CalcPad* pad = dialogs::open_calculator();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), pad);
  EXPECT_EQ(pad->display_text(), "10") << "the variable's value is loaded";
  type("2*3");
  EXPECT_EQ(pad->display_text(), "3");
  press(Qt::Key_F10);
  EXPECT_EQ(suma(), 6);
  EXPECT_EQ(dialogs::open_calculator(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  expect_keys_as_before();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form.findChild<dialogs::CalcPad*>(), nullptr);

  // Keys of the calculator's own map inside it: Enter computes, the inert keys stay inert.
  press(Qt::Key_F10);
  type("7+8");
  press(Qt::Key_Return);
  EXPECT_EQ(dialogs::open_calculator()->display_text(), "15");
  press(Qt::Key_F3);
  EXPECT_EQ(ui::wait_window_text(), QString::fromUtf8("** tento kláves je pre tento prípad nefunkčný **"));
  press(Qt::Key_F10);
  EXPECT_EQ(suma(), 15);
  expect_keys_as_before();
}

TEST_F(CalculatorTest, EscAndVariablesOfOtherTypesLeaveTheValueAlone) {
  press(Qt::Key_F10);
  type("2*3");
  press(Qt::Key_Escape);
  EXPECT_EQ(suma(), 10);
  EXPECT_EQ(dialogs::open_calculator(), nullptr);
  expect_keys_as_before();

  // A division by zero stores nothing.
  press(Qt::Key_F10);
  type("1/0");
  press(Qt::Key_F10);
  EXPECT_EQ(suma(), 10);

  publics().vars.set("meno", Value::character("Novak"));
  publics().vars.declare_array("pole", 3);
  for (const char* name : {"meno", "pole(2)", ""}) {
    bound = name;
    press(Qt::Key_F10);
    ASSERT_NE(dialogs::open_calculator(), nullptr) << name;
    EXPECT_EQ(dialogs::open_calculator()->display_text(), "0") << name;
    type("4");
    press(Qt::Key_F10);
    expect_keys_as_before();
  }
  EXPECT_EQ(publics().vars.find("meno")->value.text, "Novak");
  EXPECT_EQ(publics().vars.element("pole", 2).type, expr::Type::kLogical);
}

TEST_F(CalculatorTest, AFormClosedUnderTheCalculatorTakesItAlong) {
  {
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    field->setFocus();
    press(Qt::Key_F10);
    ASSERT_NE(dialogs::open_calculator(), nullptr);
    EXPECT_EQ(dialogs::open_calculator()->parentWidget(), &other);
  }
  EXPECT_EQ(dialogs::open_calculator(), nullptr);
  QApplication::setActiveWindow(&form);
  edit->setFocus();
  press(Qt::Key_F10);  // still the calculator's key: closes what is left of it
  EXPECT_EQ(suma(), 10);
  expect_keys_as_before();
  press(Qt::Key_F10);
  ASSERT_NE(dialogs::open_calculator(), nullptr) << "F10 opens a new one";
  press(Qt::Key_Escape);
  expect_keys_as_before();
}

TEST_F(CalculatorTest, LegendSitsAtTheTopOfTheFormInItsFontAndColours) {
  press(Qt::Key_F10);
  auto* legend = qobject_cast<QLabel*>(dialogs::calculator_legend());
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->parentWidget(), &form);
  EXPECT_EQ(legend->pos(), QPoint(0, 0));
  EXPECT_EQ(legend->text(), QString::fromUtf8("Q = odmoc.  R = MR  N = +/-  A = M+  Z = MC  S = M-\n"
                                              "C = zmazanie čísla         CC = zmazanie výsledku\n"
                                              "F10 = ulož. výsledku      Esc = ukonč. bez výsledku"));
  const QFont font = ui::run_font("Arial", 10, true);
  EXPECT_EQ(legend->font().family(), font.family());
  EXPECT_TRUE(legend->font().bold());
  EXPECT_EQ(legend->font().pointSizeF(), 10);
  const ui::FontMeasure m = ui::measure(font);
  EXPECT_EQ(legend->width(), 68 * m.average_width);
  EXPECT_EQ(legend->height(), 4 * (m.height + m.leading));
  for (const QString& line : legend->text().split('\n'))
    EXPECT_LE(ui::text_width(font, line), legend->width()) << line.toStdString();
  const QImage shot = legend->grab().toImage();
  EXPECT_EQ(shot.pixelColor(1, shot.height() - 2), QColor(192, 192, 192));
  bool green = false;
  for (int y = 0; y < shot.height() && !green; ++y)
    for (int x = 0; x < shot.width() && !green; ++x) green = shot.pixelColor(x, y) == QColor(0, 128, 0);
  EXPECT_TRUE(green) << "the text is drawn in green";
  EXPECT_GE(dialogs::open_calculator()->y(), legend->height());
  press(Qt::Key_Escape);
}

TEST_F(CalculatorTest, ButtonsWorkLikeTheirKeys) {
  press(Qt::Key_F10);
  dialogs::CalcPad* pad = dialogs::open_calculator();
  const auto click = [&](const char* caption) {
    for (auto* b : pad->findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8(caption)) return QTest::mouseClick(b, Qt::LeftButton);
    FAIL() << caption;
  };
  for (const char* c : {"C", "C", "9", "√", "M+", "±", "*", "MR", "="}) click(c);
  EXPECT_EQ(pad->display_text(), "-9");
  EXPECT_EQ(QApplication::focusWidget(), pad) << "the buttons take no focus";
  press(Qt::Key_F10);
  EXPECT_EQ(suma(), -9);
}

TEST_F(CalculatorTest, SimpleCalculatorTransfersOnlyWhenAsked) {
  dialogs::presun();  // F10 bound to the simple calculator
  press(Qt::Key_F10);
  ASSERT_NE(dialogs::open_calculator(), nullptr);
  EXPECT_EQ(dialogs::calculator_legend(), nullptr);
  EXPECT_EQ(publics().vars.find("_saan_")->value.text, "txtsuma");
  type("7");
  press(Qt::Key_F10);  // presun without argument: no transfer
  EXPECT_EQ(suma(), 10);
  EXPECT_FALSE(publics().vars.defined("_saan_"));
  EXPECT_EQ(QApplication::focusWidget(), edit);

  press(Qt::Key_F10);
  type("2*4");
  dialogs::presun(true);
  EXPECT_EQ(suma(), 8);
  EXPECT_EQ(QApplication::focusWidget(), edit);

  edit->setEnabled(false);
  dialogs::calc_simple();
  type("5");
  dialogs::presun(true);
  EXPECT_EQ(suma(), 8) << "a disabled control takes no value";
  ASSERT_NE(ui::KeyTrap::instance().map().find("F10"), nullptr);
}

TEST(CalculatorShot, F10CalculatorWithItsLegendOverAForm) {
  publics() = Session{};
  publics().vars.set("suma", Value::numeric(1250.5));
  dialogs::set_edited_field({[] { return std::string("suma"); }, {}});
  ui::AppWindow window;
  window.set_caption("ZARNUC");
  window.set_background(QColor(192, 255, 192));
  auto* edit = new QLineEdit("1250,50", window.centralWidget());
  edit->setGeometry(40, 200, 160, 24);
  window.resize(720, 480);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  dialogs::cistif();
  QTest::keyClick(edit, Qt::Key_F10);
  ASSERT_NE(dialogs::open_calculator(), nullptr);
  EXPECT_EQ(dialogs::calculator_legend()->parentWidget(), window.centralWidget());
  QTest::keyClicks(dialogs::open_calculator(), "*4");
  QApplication::processEvents();

  ASSERT_TRUE(QDir().mkpath(ZARN_TEST_ARTIFACTS));
  const QString file = QString(ZARN_TEST_ARTIFACTS) + "/calculator_f10.png";
  ASSERT_TRUE(window.grab().save(file));
  EXPECT_FALSE(QImage(file).isNull());
  QTest::keyClick(dialogs::open_calculator(), Qt::Key_F10);
  EXPECT_EQ(publics().vars.find("suma")->value.number, 5002);
  dialogs::set_edited_field({});
  ui::KeyTrap::instance().map().clear_all();
}

}  // namespace
