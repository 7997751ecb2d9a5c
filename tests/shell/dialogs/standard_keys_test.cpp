#include "shell/core/clock.h"
#include "shell/core/procedures.h"
#include "shell/dialogs/standard_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/expr/value.h"
#include "runtime/ui/key_map.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/session.h"
#include "shell/util/text.h"

using namespace zarn;

namespace {

const QString kInert = QString::fromUtf8("** tento kláves je pre tento prípad nefunkčný **");

int64_t jd(int y, int m, int d) { return expr::julian_day(y, m, d); }

// A screen with a text field and a button; the field is bound to the variable `bound`.
class StandardKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    publics() = Session{};
    publics().zarn(9) = Value::numeric(1950);
    core::set_clock([this] { return now * expr::kMsPerDay; });
    dialogs::set_edited_field({[this] { return bound; }, [this](const std::string& n) { changed.push_back(n); }});
    auto* layout = new QVBoxLayout(&screen);
    edit = new QLineEdit(&screen);
    button = new QPushButton("OK", &screen);
    layout->addWidget(edit);
    layout->addWidget(button);
    screen.show();
    QApplication::setActiveWindow(&screen);
    edit->setFocus();
    dialogs::cistif();
  }
  void TearDown() override {
    ui::clear_wait_window();
    core::set_clock({});
    dialogs::set_edited_field({});
    core::procedures().remove(core::kNastroj1);
    ui::KeyTrap::instance().map().clear_all();
  }
  void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ui::clear_wait_window();
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }

  QWidget screen;
  QLineEdit* edit = nullptr;
  QPushButton* button = nullptr;
  std::string bound = "pole";
  int64_t now = jd(2024, 3, 1);
  std::vector<std::string> changed;
};

TEST_F(StandardKeysTest, MapMakesUnusedKeysInertAndBindsTheHelpers) {
  auto& map = ui::KeyTrap::instance().map();
  map.bind("Ctrl+S", "left over", [] {});
  dialogs::cistif();
  const std::vector<std::string> lines = map.describe();
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  for (const char* line : {"F1 inert", "F7 inert", "F9 inert", "F11 inert", "F12 inert", "Shift+F8 inert",
                           "Shift+F10 inert", "Ctrl+F2 inert", "Ctrl+F10 inert", "Alt+F1 inert", "Alt+F12 inert",
                           "Ctrl+Home inert", "Ctrl+PgDn inert", "Alt+PgUp inert", "Ctrl+Left inert",
                           "Ctrl+Right inert", "F8 zobrdat", "F10 calc", "Ctrl+F1 help_pdf", "Ctrl+F11 nastroj",
                           "Ctrl+F12 kontr", "Ctrl+F feb29_dat", "Ctrl+D dnes_dat", "Ctrl+E dnes_eur",
                           "Ctrl+C clp copy", "Ctrl+V clp paste"})
    EXPECT_TRUE(has(line)) << line;
  // Keys that keep their ordinary work, and what an earlier screen bound.
  for (const char* key : {"Left", "Right", "Up", "Down", "Tab", "Home", "End", "Esc", "Ctrl+S"})
    EXPECT_EQ(map.find(key), nullptr) << key;
  EXPECT_EQ(lines.size(), 61u);

  // The inert note, and Ctrl+F11 hiding the toolbar.
  press(Qt::Key_F5, Qt::AltModifier);
  EXPECT_EQ(ui::wait_window_text(), kInert);
  std::vector<bool> toolbar;
  core::procedures().add(core::kNastroj1, [&](std::span<const Value> args) { toolbar.push_back(args[0].logical); });
  press(Qt::Key_F11, Qt::ControlModifier);
  EXPECT_EQ(toolbar, std::vector<bool>{false});
}

TEST_F(StandardKeysTest, KeysChangeTheEditedVariableOnlyWhenItHasTheirType) {
  struct Case {
    const char* what;
    Qt::Key key;
    Value before;
    Value after;  // the note when equal to before
    int first_year = 1950;
    int64_t today = jd(2024, 3, 1);
  };
  const Case cases[] = {
      {"Ctrl+D today", Qt::Key_D, Value::date(jd(2020, 1, 1)), Value::date(jd(2024, 3, 1))},
      {"Ctrl+D clock in 1925", Qt::Key_D, Value::date(0), Value::date(jd(2025, 1, 1)), 1990, jd(1925, 1, 1)},
      {"Ctrl+D text", Qt::Key_D, Value::character("abc"), Value::character("abc")},
      {"Ctrl+F date", Qt::Key_F, Value::date(0), Value::date(jd(2000, 2, 29))},
      {"Ctrl+F number", Qt::Key_F, Value::numeric(5), Value::numeric(5)},
      {"Ctrl+E text", Qt::Key_E, Value::character("120,50   "), Value::character("120,50 \x80")},
      {"Ctrl+E blanks in front stay", Qt::Key_E, Value::character("  7 "), Value::character("  7 \x80")},
      {"Ctrl+E date", Qt::Key_E, Value::date(jd(2024, 1, 1)), Value::date(jd(2024, 1, 1))},
  };
  for (const Case& c : cases) {
    publics().vars.set("pole", c.before);
    publics().zarn(9) = Value::numeric(c.first_year);
    now = c.today;
    changed.clear();
    press(c.key, Qt::ControlModifier);
    const Value& got = publics().vars.find("pole")->value;
    EXPECT_TRUE(expr::identical(got, c.after)) << c.what << ": " << got.text << " " << got.stamp;
    const bool note = expr::identical(c.before, c.after);
    EXPECT_EQ(ui::wait_window_text(), note ? kInert : QString()) << c.what;
    EXPECT_EQ(changed, note ? std::vector<std::string>{} : std::vector<std::string>{"pole"}) << c.what;
  }
  // No variable behind the control, or an array.
  for (const std::string& name : {std::string(), std::string("nic_taketo")}) {
    bound = name;
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(ui::wait_window_text(), kInert) << name;
  }
  publics().vars.declare_array("pole", 2);
  bound = "pole";
  press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(ui::wait_window_text(), kInert);
}

TEST_F(StandardKeysTest, F8ShowsTheDateWithItsWeekday) {
  publics().vars.set("pole", Value::date(jd(2024, 3, 1)));
  press(Qt::Key_F8);
  EXPECT_EQ(ui::wait_window_text(), QString::fromUtf8("01.03.2024 - Piatok"));
  publics().vars.set("pole", Value::date(jd(1999, 12, 30)));
  press(Qt::Key_F8);
  EXPECT_EQ(ui::wait_window_text(), QString::fromUtf8("30.12.1999 - Štvrtok"));
  publics().vars.set("pole", Value::character("01.03.2024"));
  press(Qt::Key_F8);
  EXPECT_EQ(ui::wait_window_text(), kInert);
}

TEST_F(StandardKeysTest, TodayIsCorrectedIntoTheTwoDigitYearWindow) {
  publics().zarn(9) = Value::numeric(1990);
  now = jd(1925, 1, 1);
  EXPECT_EQ(dialogs::r_20(), jd(2025, 1, 1));
  now = jd(1990, 1, 1);
  EXPECT_EQ(dialogs::r_20(), jd(1990, 1, 1));

  struct Case {
    int64_t date, expected;
  };
  for (const Case c : {Case{0, 0}, Case{jd(1930, 5, 5), jd(2030, 5, 5)}, Case{jd(1995, 5, 5), jd(1995, 5, 5)}}) {
    int64_t d = c.date;
    EXPECT_TRUE(dialogs::r_20(d));
    EXPECT_EQ(d, c.expected) << c.date;
  }
}

TEST_F(StandardKeysTest, CopyAndPasteWorkOnTheSelectionAndNowhereElse) {
  QClipboard* clip = QGuiApplication::clipboard();
  edit->setText("Faktura 2024/17");
  edit->setSelection(8, 4);
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clip->text(), "2024");
  EXPECT_EQ(ui::wait_window_text(), "");

  clip->setText(QString::fromUtf8("č. 9"));
  edit->setSelection(0, 7);
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QString::fromUtf8("č. 9 2024/17"));

  // Nothing selected: what the user copied before stays.
  edit->deselect();
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clip->text(), QString::fromUtf8("č. 9"));

  // A read-only field and a button take no paste and give nothing to copy.
  edit->setReadOnly(true);
  edit->selectAll();
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ui::wait_window_text(), kInert);
  EXPECT_EQ(edit->text(), QString::fromUtf8("č. 9 2024/17"));
  button->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), button);
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ui::wait_window_text(), kInert);
  EXPECT_EQ(clip->text(), QString::fromUtf8("č. 9"));
}

TEST_F(StandardKeysTest, ClipboardTextGoesIntoACharacterVariable) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("Žilina"));
  publics().vars.set("adresa", Value::character(""));
  publics().vars.set("suma", Value::numeric(3));
  dialogs::ctrlv("adresa");
  dialogs::ctrlv("suma");
  EXPECT_EQ(publics().vars.find("adresa")->value.text, t1250("Žilina"));
  EXPECT_EQ(publics().vars.find("suma")->value.number, 3);
}

TEST_F(StandardKeysTest, KeysTypedAheadDoNotReachTheNewMap) {
  ui::stuff_keys("xyz");
  dialogs::cistif();
  QApplication::processEvents();
  EXPECT_EQ(edit->text(), "");
}

}  // namespace
