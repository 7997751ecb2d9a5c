// The bound-control pieces of the run time, driven by real key presses and clicks offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "runtime/dbf/table.h"
#include "runtime/disk/disk.h"
#include "runtime/expr/variables.h"
#include "runtime/ui/app_window.h"
#include "runtime/ui/bound_control.h"
#include "runtime/ui/file_list.h"
#include "runtime/ui/key_codes.h"
#include "runtime/ui/mask_edit.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/spinner.h"
#include "runtime/workarea/work_areas.h"
#include "tests/support/temp_dir.h"

using namespace zarn;
using namespace zarn::ui;
using expr::Value;

namespace {

// A shown window with the widgets stacked, the first one focused.
struct Window {
  QDialog form;
  QVBoxLayout* layout = new QVBoxLayout(&form);
  template <class W>
  W* add(W* w) {
    layout->addWidget(w);
    return w;
  }
  void show(QWidget* focus) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    focus->setFocus();
    QApplication::processEvents();
  }
};

int64_t jd(int y, int m, int d) { return runtime::dbf::julian_day(y, m, d); }

}  // namespace

TEST(KeyCodes, EveryCodeMapsToAKeyThatMapsBack) {
  for (int code : {kKeyUp, kKeyDown, kKeyRight, kKeyLeft, kKeyPgDn, kKeyPgUp, kKeyEsc, kKeyEnter, kKeyTab,
                   kKeyBacktab, kKeySpace, kKeyHome, kKeyEnd, kKeyCtrlF1}) {
    auto key = code_key(code);
    ASSERT_TRUE(key) << code;
    EXPECT_EQ(key_code(*key), code);
  }
  EXPECT_EQ(key_code(Qt::Key_Enter), kKeyEnter);  // the keypad's Enter is Enter
  EXPECT_EQ(key_code(QKeyCombination(Qt::ShiftModifier, Qt::Key_Tab)), std::nullopt);
  EXPECT_EQ(key_code(Qt::Key_Backtab), kKeyBacktab);
  EXPECT_FALSE(code_key(777));
}

TEST(MaskEdit, TypedTextIsStoredWithoutTheMaskAndShownThroughIt) {
  struct Case {
    const char* mask;
    Value start;
    const char* typed;
    Value stored;
    const char* shown;  // after the stored value is shown again
  };
  const Case cases[] = {
      {"999-999", Value::character(""), "123456", Value::character("123456"), "123-456"},
      {"999-999", Value::character(""), "12a3", Value::character("123   "), "123-   "},
      {"!!!", Value::character("   "), "abc", Value::character("ABC"), "ABC"},
      {"XXX", Value::character("ABC"), "x", Value::character("xBC"), "xBC"},
      {"9,999.99", Value::numeric(0), "1234", Value::numeric(1234), "1,234.00"},
      {"999.99", Value::numeric(7), "12.5", Value::numeric(12.5), " 12.50"},
      {"999", Value::numeric(0), "-5", Value::numeric(-5), " -5"},
      {"99.99.9999", Value::date(0), "01032024", Value::date(jd(2024, 3, 1)), "01.03.2024"},
  };
  for (const Case& c : cases) {
    Window w;
    auto* edit = w.add(new MaskEdit);
    edit->set_mask(c.mask);
    edit->set_value(c.start);
    // Numbers are typed into an emptied field, as the text boxes select a number on entry.
    edit->setProperty("zarn_select_on_entry", c.start.type == expr::Type::kNumeric);
    w.show(edit);
    QTest::keyClicks(edit, c.typed);
    Value got = edit->value();
    EXPECT_TRUE(expr::identical(got, c.stored) || (got.type == c.stored.type && got.number == c.stored.number &&
                                                   got.stamp == c.stored.stamp && got.text == c.stored.text))
        << c.mask << " typed " << c.typed << ": " << got.text << got.number << "/" << got.stamp;
    edit->set_value(got);
    EXPECT_EQ(to1250(edit->text()), c.shown) << c.mask;
  }
}

// The point typed into a number moves what was typed before it to the point, as the number is
// shown, and the places follow it.
TEST(MaskEdit, ThePointMovesTheWholePartToIt) {
  const struct {
    const char* mask;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"999999999.99", "77.25", "       77.25"},
      {"999999999.99", "-5.5", "       -5.5 "},
      {"9,999.99", "12.5", "   12.5 "},
      {"999.99", ".75", "   .75"},
  };
  for (const auto& c : cases) {
    Window w;
    auto* edit = w.add(new MaskEdit);
    edit->set_mask(c.mask);
    edit->set_value(Value::numeric(0));
    edit->setProperty("zarn_select_on_entry", true);
    w.show(edit);
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(to1250(edit->text()), c.shown) << c.mask << " typed " << c.typed;
  }
}

TEST(MaskEdit, BackspaceAndDeleteBlankOnlyEditablePositions) {
  Window w;
  auto* edit = w.add(new MaskEdit);
  edit->set_mask("99-99");
  edit->set_value(Value::character("1234"));
  w.show(edit);
  edit->setCursorPosition(3);
  QTest::keyClick(edit, Qt::Key_Backspace);  // over the "-" to the 2
  EXPECT_EQ(edit->text(), "1 -34");
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->text(), "1 -34");  // the cursor stood on the blank it made
  edit->setCursorPosition(4);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(to1250(edit->text()), "1 -3 ");
  EXPECT_EQ(edit->value().text, "1 3 ");
}

TEST(Spinner, StepsWrapOrClampAtTheEnds) {
  struct Case {
    int low, high;
    Spinner::Ends ends;
    int start;
    Qt::Key key;
    int presses, expected;
  };
  const Case cases[] = {
      {1, 12, Spinner::Ends::kWrap, 12, Qt::Key_Up, 1, 1},
      {1, 12, Spinner::Ends::kWrap, 1, Qt::Key_Down, 1, 12},
      {1, 12, Spinner::Ends::kWrap, 11, Qt::Key_Up, 3, 2},
      {1, 12, Spinner::Ends::kWrap, 5, Qt::Key_Up, 1, 6},
      {1900, 2100, Spinner::Ends::kClamp, 2100, Qt::Key_Up, 2, 2100},
      {1900, 2100, Spinner::Ends::kClamp, 1901, Qt::Key_Down, 3, 1900},
  };
  for (const Case& c : cases) {
    Window w;
    auto* spin = w.add(new Spinner);
    spin->set_digits(c.high > 99 ? 4 : 2);
    spin->set_range(c.low, c.high, c.ends);
    spin->setValue(c.start);
    int edits = 0;
    QObject::connect(spin, &Spinner::edited, [&] { ++edits; });
    w.show(spin);
    for (int i = 0; i < c.presses; ++i) QTest::keyClick(spin, c.key);
    EXPECT_EQ(spin->value(), c.expected) << c.start << " " << c.presses;
    EXPECT_EQ(edits, c.presses);
  }
}

TEST(BoundSource, NamesAVariableAnElementOrAField) {
  struct Case {
    const char* text;
    BoundSource::Kind kind;
    const char* alias;
    const char* name;
    int row, column;
  };
  const Case cases[] = {
      {"x", BoundSource::Kind::kVariable, "", "X", 0, 0},
      {"m.suma", BoundSource::Kind::kVariable, "", "SUMA", 0, 0},
      {"m.ucet(1,2)", BoundSource::Kind::kElement, "", "UCET", 1, 2},
      {"pole(3)", BoundSource::Kind::kElement, "", "POLE", 3, 0},
      {"faktury.suma", BoundSource::Kind::kField, "FAKTURY", "SUMA", 0, 0},
      {"faktury->suma", BoundSource::Kind::kField, "FAKTURY", "SUMA", 0, 0},
  };
  for (const Case& c : cases) {
    BoundSource s = BoundSource::parse(c.text);
    EXPECT_EQ(s.kind(), c.kind) << c.text;
    EXPECT_EQ(s.alias(), c.alias) << c.text;
    EXPECT_EQ(s.name(), c.name) << c.text;
    EXPECT_EQ(s.row(), c.row) << c.text;
    EXPECT_EQ(s.column(), c.column) << c.text;
  }
  for (const char* bad : {"", "1x", "a.", "x(1", "x(a)"}) EXPECT_THROW(BoundSource::parse(bad), std::invalid_argument) << bad;
}

TEST(BoundSource, ReadsAndWritesEachKindOfSource) {
  TempDir dir;
  expr::VariableRegistry vars;
  expr::Context ctx;
  ctx.variables = &vars;
  runtime::workarea::WorkAreas areas(ctx);
  runtime::dbf::Table::create(dir.file("ucty.dbf"), {{"NAZOV", 'C', 10}, {"SUMA", 'N', 8, 2}})->append(
      {runtime::dbf::Value::text("prvy"), runtime::dbf::Value::number(1)});
  areas.use(dir.file("ucty.dbf"));
  vars.set("x", Value::numeric(1));
  vars.declare_array("ucet", 2, 2);

  BoundSource::parse("m.x").write(ctx, Value::numeric(5));
  BoundSource::parse("ucet(2,1)").write(ctx, Value::character("b"));
  BoundSource::parse("ucty.suma").write(ctx, Value::numeric(12.5));
  EXPECT_EQ(vars.find("x")->value.number, 5);
  EXPECT_EQ(vars.element("ucet", 2, 1).text, "b");
  EXPECT_EQ(BoundSource::parse("ucty->suma").read(ctx).number, 12.5);
  EXPECT_EQ(BoundSource::parse("ucty.nazov").read(ctx).text, "prvy      ");

  auto number_of = [&](const char* text) {
    try {
      BoundSource::parse(text).read(ctx);
    } catch (const runtime::RuntimeError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(number_of("nikto.suma"), 13);
  EXPECT_EQ(number_of("ucty.nic"), 12);
  EXPECT_EQ(number_of("nic"), 12);
  EXPECT_EQ(number_of("ucet(3,1)"), 31);
}

TEST(BoundControl, AFailingValidKeepsTheFocusForKeysAndClicks) {
  Window w;
  auto* first = w.add(new QLineEdit);
  auto* second = w.add(new QLineEdit);
  expr::VariableRegistry vars;
  expr::Context ctx;
  ctx.variables = &vars;
  vars.set("kod", Value::character(""));
  auto* bound = new BoundControl(first, ctx,
                                 {[first] { return Value::character(to1250(first->text())); },
                                  [first](const Value& v) { first->setText(qs(v.text)); }});
  bound->set_source("kod");
  bound->valid = [first] { return !first->text().isEmpty(); };
  int left = 0;
  bound->lost_focus = [&] { ++left; };
  w.show(first);

  for (auto leave : {std::function<void()>([&] { QTest::keyClick(first, Qt::Key_Tab); }),
                     std::function<void()>([&] { QTest::keyClick(first, Qt::Key_Return); }),
                     std::function<void()>([&] { QTest::mouseClick(second, Qt::LeftButton); })}) {
    leave();
    QApplication::processEvents();
    QTest::qWait(20);
    EXPECT_TRUE(first->hasFocus());
  }
  EXPECT_EQ(left, 0);
  QTest::keyClicks(first, "AB");
  QTest::keyClick(first, Qt::Key_Return);  // Enter moves on as Tab does
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(vars.find("kod")->value.text, "AB");
  EXPECT_EQ(left, 1);
}

TEST(FileListBox, ListsFoldersFilesAndDrivesAndMovesOnFolderRows) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("c/zarn/data"));
  std::filesystem::create_directories(dir.file("d"));
  write_file_bytes(dir.file("c/zarn/a.dbf"), "");
  write_file_bytes(dir.file("c/zarn/b.txt"), "");
  runtime::disk::DriveMap map;
  map.map_drive('C', dir.file("c"));
  map.map_drive('D', dir.file("d"));
  runtime::disk::Disk disk(map);
  FileListBox list(disk);
  list.show_directory("C:\\ZARN", "dbf");
  QStringList rows;
  for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
  EXPECT_EQ(rows, (QStringList{"[..]", "[DATA]", "A.DBF", "C:", "D:"}));
  EXPECT_FALSE(list.take("[DATA]"));
  EXPECT_EQ(list.directory(), "C:\\ZARN\\DATA\\");
  EXPECT_FALSE(list.take("[..]"));
  EXPECT_FALSE(list.take("D:"));
  EXPECT_EQ(list.directory(), "D:\\");
  EXPECT_EQ(list.item(0)->text(), "C:");  // no "[..]" at a root
  EXPECT_TRUE(list.take("A.DBF"));
  for (const char* row : {"[..]", "[X]", "C:", "d:"}) EXPECT_TRUE(folder_or_drive_row(row)) << row;
  for (const char* row : {"A.DBF", "", "C"}) EXPECT_FALSE(folder_or_drive_row(row)) << row;
}

TEST(BoundControl, WhenStatusTextAndTheTwoKindsOfChange) {
  Window w;
  auto* first = w.add(new QLineEdit);
  auto* closed = w.add(new QLineEdit);
  auto* last = w.add(new QLineEdit);
  expr::VariableRegistry vars;
  expr::Context ctx;
  ctx.variables = &vars;
  vars.set("poznamka", Value::character("x"));
  auto* bound = new BoundControl(closed, ctx,
                                 {[closed] { return Value::character(to1250(closed->text())); },
                                  [closed](const Value& v) { closed->setText(qs(v.text)); }});
  bound->set_source("poznamka");
  bool may_enter = false;
  bound->when = [&] { return may_enter; };
  bound->status_text = "... poznámka";
  int typed = 0, by_program = 0;
  QObject::connect(closed, &QLineEdit::textEdited, bound, &BoundControl::changed_by_user);
  bound->interactive_change = [&] { ++typed; };
  bound->programmatic_change = [&] { ++by_program; };
  w.show(first);

  QTest::keyClick(first, Qt::Key_Tab);  // When refuses: the focus passes on
  QTest::qWait(20);
  EXPECT_TRUE(last->hasFocus());
  may_enter = true;
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Tab);
  QTest::qWait(20);
  EXPECT_TRUE(closed->hasFocus());
  EXPECT_EQ(status_text(), "... poznámka");
  QTest::keyClicks(closed, "yz");
  bound->set_value(Value::character("nove"));
  EXPECT_EQ(typed, 2);
  EXPECT_EQ(by_program, 1);
  EXPECT_EQ(vars.find("poznamka")->value.text, "nove");
}
