// The control classes driven by keys and the mouse offscreen: colours by pixel probes, the yes/no
// field, the first-keystroke replace, dates, the month and year spinners.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "runtime/dbf/value.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/session.h"
#include "shell/forms/choice_controls.h"
#include "shell/forms/spinners.h"
#include "shell/forms/text_check.h"
#include "shell/forms/text_entry.h"
#include "shell/forms/tile_classes.h"
#include "shell/forms/total_boxes.h"
#include "tests/shell/forms/fixture.h"

using namespace zarn;
using namespace zarn::forms;
using namespace forms_test;

namespace {

int64_t jd(int y, int m, int d) { return runtime::dbf::julian_day(y, m, d); }

// The colours the classes are described with.
const QColor kWhiteRgb(255, 255, 255), kBlueRgb(0, 0, 255), kLightYellowRgb(255, 255, 128), kGreenRgb(0, 255, 0);

}  // namespace

TEST(ControlColours, FocusedWhiteOnBlueRestingAndDisabledByClass) {
  struct Case {
    const char* name;
    std::function<QWidget*()> make;
    QColor resting, focused, disabled;
  };
  vars().set("x", Value::character("abc"));
  vars().set("l", Value::boolean(true));
  const Case cases[] = {
      {"textear", [] { auto* t = new Textear(nullptr, "XXX"); t->control().set_source("x"); return t; },
       kWhiteRgb, kBlueRgb, kLightYellowRgb},
      {"text_check", [] { return new TextCheck(nullptr, "l"); }, kWhiteRgb, kBlueRgb, kLightYellowRgb},
      {"mesiac", [] { return new Mesiac; }, kWhiteRgb, kBlueRgb, kLightYellowRgb},
      {"editmemo", [] { return new Editmemo; }, kWhiteRgb, kBlueRgb, kLightYellowRgb},
      {"c_box", [] { auto* c = new CBox; c->addItems({"a", "b"}); return c; }, kWhiteRgb, kBlueRgb, kLightYellowRgb},
      {"textinvti", [] { return new Textinvti; }, kGreenRgb, kGreenRgb, kGreenRgb},
  };
  for (const Case& c : cases) {
    Window w;
    auto* other = w.add(new Textear);
    QWidget* control = w.add(c.make());
    w.show(other);
    EXPECT_EQ(inner_colour(control), c.resting) << c.name << " resting";
    if (control->isEnabled()) {
      control->setFocus();
      settle();
      EXPECT_EQ(inner_colour(control), c.focused) << c.name << " focused";
      other->setFocus();
      settle();
      EXPECT_EQ(inner_colour(control), c.resting) << c.name << " after leaving";
      control->setEnabled(false);
    }
    settle();
    EXPECT_EQ(inner_colour(control), c.disabled) << c.name << " disabled";
  }
}

TEST(TextCheck, OnlyAOrNIsAnAnswer) {
  struct Case {
    const char* typed;
    bool keeps_focus;
    bool stored;
  };
  const Case cases[] = {{"B", true, true}, {"N", false, false}, {"a", false, true}, {"1", true, true}};
  for (const Case& c : cases) {
    vars().set("plati", Value::boolean(true));
    Window w;
    auto* check = w.add(new TextCheck(nullptr, "m.plati"));
    auto* next = w.add(new Textear);
    w.show(check);
    ui::clear_wait_window();
    QTest::keyClick(check, Qt::Key_Backspace);
    QTest::keyClicks(check, c.typed);
    QTest::keyClick(check, Qt::Key_Tab);
    settle();
    EXPECT_EQ(check->hasFocus(), c.keeps_focus) << c.typed;
    EXPECT_EQ(vars().find("plati")->value.logical, c.stored) << c.typed;
    if (c.keeps_focus) {
      EXPECT_EQ(ui::wait_window_text(), ui::qs(sk("!! povolená odpoveď je len \"A\" alebo \"N\" !!"))) << c.typed;
    }
    (void)next;
  }
}

TEST(TextCheck, DoubleClickFlipsTheAnswer) {
  vars().set("plati", Value::boolean(false));
  Window w;
  auto* check = w.add(new TextCheck(nullptr, "plati"));
  w.show(check);
  EXPECT_EQ(check->text(), "N");
  QTest::mouseDClick(check, Qt::LeftButton);
  EXPECT_EQ(check->text(), "A");
  EXPECT_EQ(vars().find("plati_text_")->value.text, "A");
}

TEST(TextCheck, AnswerVariablesOfTwoFieldsOfOneNameStayApart) {
  EXPECT_EQ(text_check_name("m.ucet(1,2)"), "ucet1_2_text_");
  EXPECT_EQ(text_check_name("a.b"), "b_text_");
  EXPECT_EQ(text_check_name("plati"), "plati_text_");

  vars().set("yes", Value::boolean(true));
  auto first = std::make_unique<TextCheck>(nullptr, "a.b", "", ".T.");
  auto second = std::make_unique<TextCheck>(nullptr, "c.b", "", ".F.");
  EXPECT_EQ(first->answer_name(), "b_text_");  // the name modules read stays for the first
  EXPECT_NE(second->answer_name(), first->answer_name());
  EXPECT_EQ(vars().find("b_text_")->value.text, "A");
  EXPECT_EQ(vars().find(second->answer_name())->value.text, "N");
  std::string second_name = second->answer_name();
  second.reset();
  EXPECT_FALSE(vars().defined(second_name));
  ASSERT_TRUE(vars().defined("b_text_"));  // destroying one leaves the other's answer
  EXPECT_EQ(vars().find("b_text_")->value.text, "A");
  first.reset();
  EXPECT_FALSE(vars().defined("b_text_"));
  // Once the first is gone its name is free again.
  TextCheck again(nullptr, "c.b", "", ".T.");
  EXPECT_EQ(again.answer_name(), "b_text_");
}

TEST(Textearx, TypingAtTheStartReplacesTheContent) {
  struct Case {
    const char* mask;
    const char* start;
    int cursor;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"XXX", "ABC", 0, "x", "x  "},
      {"!!!!", "ABCD", 0, "xy", "XY  "},
      {"XXX", "ABC", 1, "x", "AxC"},  // inside the text it overwrites
      {"X", "A", 0, "x", "x"},
  };
  for (const Case& c : cases) {
    vars().set("kod", Value::character(c.start));
    Window w;
    auto* t = w.add(new Textearx(nullptr, c.mask));
    t->control().set_source("kod");
    w.show(t);
    EXPECT_TRUE(vars().defined("cozadane"));
    t->setCursorPosition(c.cursor);
    QTest::keyClicks(t, c.typed);
    EXPECT_EQ(t->value().text, c.stored) << c.mask << " " << c.typed;
  }
}

TEST(TDatum, TwoDigitYearsBelowTheFirstYearMoveACenturyOn) {
  vars().declare_array(std::string(kZarn), kZarnSlots);
  vars().element(kZarn, 9) = Value::numeric(1950);
  struct Case {
    const char* typed;
    int64_t stored;
  };
  const Case cases[] = {
      {"010325", jd(2025, 3, 1)},    // 1925 lies below 1950
      {"010375", jd(1975, 3, 1)},    // 1975 does not
      {"01031925", jd(1925, 3, 1)},  // four digits are never changed
  };
  for (const Case& c : cases) {
    vars().set("datum", Value::date(0));
    Window w;
    auto* d = w.add(new TDatum);
    d->control().set_source("datum");
    w.add(new Textear);
    w.show(d);
    QTest::keyClicks(d, c.typed);
    QTest::keyClick(d, Qt::Key_Tab);
    settle();
    EXPECT_EQ(vars().find("datum")->value.stamp, c.stored) << c.typed;
  }
  vars().set("datum", Value::date(jd(2024, 3, 1)));
  Window w;
  auto* d = w.add(new TDatum);
  d->control().set_source("datum");
  w.show(d);
  QTest::keyClick(d, Qt::Key_Space);
  EXPECT_EQ(d->selectedText(), "2024");
}

TEST(Spinners, MonthWrapsAndFallsBackYearClamps) {
  struct Case {
    bool month;
    int start;
    std::vector<Qt::Key> keys;
    const char* typed;
    int stored;
  };
  const Case cases[] = {
      {true, 12, {Qt::Key_Up}, "", 1},
      {true, 1, {Qt::Key_Down}, "", 12},
      {true, 6, {Qt::Key_Up, Qt::Key_Up}, "", 8},
      {true, 7, {}, "14", 7},  // typed out of range: back to the month it had
      {true, 7, {}, "0", 7},
      {false, 2000, {}, "1850", 1900},
      {false, 2000, {}, "2150", 2100},
      {false, 2100, {Qt::Key_Up}, "", 2100},
  };
  for (const Case& c : cases) {
    vars().set("obd", Value::numeric(c.start));
    Window w;
    Textspn* s = c.month ? static_cast<Textspn*>(new Mesiac) : new RokM;
    w.add(s);
    s->control().set_source("obd");
    w.add(new Textear);
    w.show(s);
    ui::clear_wait_window();
    for (Qt::Key k : c.keys) QTest::keyClick(s, k);
    if (*c.typed) {
      s->selectAll();
      QTest::keyClicks(s, c.typed);
    }
    QTest::keyClick(s, Qt::Key_Tab);
    settle();
    EXPECT_EQ(vars().find("obd")->value.number, c.stored) << c.start << " " << c.typed;
    if (c.month && *c.typed) {
      EXPECT_EQ(ui::last_wait_window_text(), ui::qs(sk("!! nepovolené číslo mesiaca !!")));
    }
  }
}

TEST(CheckBox, EnterTogglesTheBoundValue) {
  vars().set("plati", Value::boolean(false));
  Window w;
  auto* box = w.add(new CheckBox("Platí"));
  box->control().set_source("plati");
  w.show(box);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(box->isChecked());
  box->control().store();
  EXPECT_TRUE(vars().find("plati")->value.logical);
}

// The darkest pixel of a button as drawn: its text on a light face.
static int darkest(QWidget& w) {
  const QImage image = w.grab().toImage();
  int least = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) least = std::min(least, qGray(image.pixel(x, y)));
  return least;
}

TEST(MenuButtons, ADisabledEntryIsDrawnGreyedBesideAnEnabledOne) {
  for (auto make : {+[]() -> QPushButton* { return new TlTrieda; }, +[]() -> QPushButton* { return new Qcbm; }}) {
    std::unique_ptr<QPushButton> on(make()), off(make());
    on->setText(ui::qs(sk("Tlač knihy")));
    off->setText(on->text());
    off->setEnabled(false);
    on->show();
    off->show();
    settle();
    EXPECT_LT(darkest(*on), 60);
    EXPECT_GT(darkest(*off), darkest(*on) + 40);
  }
}
