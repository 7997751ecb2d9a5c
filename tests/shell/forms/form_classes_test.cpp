// The form classes and the layout procedures: the edit form's buttons and its commands, the
// browse form's commands, the timer, the auxiliary window beside a modal form, caption columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

#include "runtime/ui/fonts.h"
#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/guard.h"
#include "shell/core/procedures.h"
#include "shell/forms/form_classes.h"
#include "shell/forms/form_command.h"
#include "shell/forms/layout.h"
#include "shell/forms/my_timer.h"
#include "shell/forms/text_entry.h"
#include "shell/forms/tile_classes.h"
#include "tests/shell/forms/fixture.h"

using namespace zarn;
using namespace zarn::forms;
using namespace forms_test;

namespace {

// A procedure of the test's own program, counting its calls; `result` is what it gives.
struct Counted {
  std::string name;
  int calls = 0;
  Value result = Value::boolean(true);
  explicit Counted(std::string n) : name(std::move(n)) {
    core::procedures().add(name, core::procedure([this] {
                             ++calls;
                             return result;
                           }));
  }
  ~Counted() { core::procedures().remove(name); }
};

// A handler that lets the program go on after each error, counting them.
struct GoOn : core::ErrorHandler {
  int errors = 0;
  core::ErrorHandler* was = core::error_handler();
  GoOn() { core::set_error_handler(this); }
  ~GoOn() override { core::set_error_handler(was); }
  int last = 0;
  core::Decision handle(const runtime::RuntimeError& e) override {
    ++errors;
    last = e.number();
    return core::Decision::next();
  }
};

void on_next_form(std::function<void(QDialog&)> script) {
  ui::ModalScript::push([script = std::move(script)](QDialog& form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    settle();
    script(form);
  });
}

}  // namespace

TEST(Maxdlz, RightAlignsACaptionColumn) {
  vars().declare_array("popisy", 2, 2);
  vars().element("popisy", 1, 1) = Value::character(sk("KÓD:"));
  vars().element("popisy", 1, 2) = Value::character(sk("HESLO:"));
  const QFont arial = ui::run_font("Arial", 10);
  int kod = ui::text_width(arial, ui::qs(sk("KÓD: "))), heslo = ui::text_width(arial, "HESLO: ");
  EXPECT_EQ(maxdlz("popisy"), heslo);
  EXPECT_EQ(vars().element("popisy", 2, 2).number, 15);
  EXPECT_EQ(vars().element("popisy", 2, 1).number, 15 + heslo - kod);
  // Bold captions are wider; maxdlzspc makes only the listed ones bold.
  int bold = maxdlz("popisy", 15, true);
  EXPECT_GT(bold, heslo);
  EXPECT_EQ(maxdlzspc("popisy", 20, false, "2"), bold);
  EXPECT_EQ(vars().element("popisy", 2, 2).number, 20);
  EXPECT_EQ(dlzlab("HESLO:"), heslo);
  EXPECT_EQ(dlzlab("HESLO:", true), ui::text_width(arial, "HESLO:"));
}

TEST(FormCommand, RunsAProcedureOrAnAssignmentAndNothingElse) {
  Counted proc("prikaz_test");
  run_form_command("prikaz_test()");
  run_form_command("DO prikaz_test");
  run_form_command("m.vysledok = 2 + 3");
  EXPECT_EQ(proc.calls, 2);
  EXPECT_EQ(vars().find("vysledok")->value.number, 5);
  // Free text is refused: error 16 goes to the handler, and the program goes on after it.
  GoOn handler;
  run_form_command("QUIT");
  EXPECT_EQ(handler.errors, 1);
  EXPECT_EQ(handler.last, 16);
}

TEST(Fedit, ButtonsInOneRowLastInTabOrderAndTheActivationCommands) {
  Counted zac("zac_test"), kon("kon_test");
  vars().set("_zac_activate", Value::character("zac_test()"));
  vars().set("_kon_activate", Value::character("kon_test()"));
  Fedit form;
  auto* field = new Textear(&form);
  field->move(15, 20);
  bool scripted = false;
  on_next_form([&](QDialog& f) {
    scripted = true;
    EXPECT_EQ(zac.calls, 1);
    EXPECT_FALSE(vars().defined("_zac_activate"));  // once
    int row = f.height() - 10 - form.ok->height();
    for (QPushButton* b : {static_cast<QPushButton*>(form.ok), static_cast<QPushButton*>(form.ne),
                           static_cast<QPushButton*>(form.f1)})
      EXPECT_EQ(b->y(), row);
    EXPECT_LT(form.ok->x(), form.ne->x());
    EXPECT_LT(form.ne->x(), form.f1->x());
    EXPECT_FALSE(form.f1->isEnabled());  // no help without sethelp
    field->setFocus();
    settle();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(form.ok->hasFocus());
    QTest::keyClick(form.ok, Qt::Key_Tab);
    EXPECT_TRUE(form.ne->hasFocus());
    // Esc moves to "Zruš" and never closes by itself; Home to "OK".
    QTest::keyClick(form.ne, Qt::Key_Home);
    EXPECT_TRUE(form.ok->hasFocus());
    QTest::keyClick(form.ok, Qt::Key_Escape);
    EXPECT_TRUE(form.ne->hasFocus());
    EXPECT_TRUE(f.isVisible());
    QTest::mouseClick(form.ne, Qt::LeftButton);
  });
  ui::run_modal(form);
  EXPECT_TRUE(scripted);
  EXPECT_EQ(kon.calls, 1);
  EXPECT_EQ(ui::ModalScript::pending(), 0);
}

TEST(Combut1, ClosesOnlyWhenTheProgramsCheckAgreesAndTellsTheBrowse) {
  struct Case {
    bool check;
    bool closes;
    const char* llx;
    const char* repeat;
  };
  for (const Case& c : {Case{false, false, "", "A"}, Case{true, true, ">>E<<", "E"}}) {
    Counted kontrola("testprog.kontrola");
    kontrola.result = Value::boolean(c.check);
    vars().set("co", Value::character("E"));
    vars().set("robflt_por", Value::numeric(1));
    vars().declare_array("robflt0", 1, 4);
    vars().element("robflt0", 1, 4) = Value::character("A");
    QDialog browse;
    auto* llx = new QLabel(&browse);
    llx->setObjectName("llx");
    Fedit form(&browse);
    form.setProperty("zarn_program", "testprog");
    on_next_form([&](QDialog&) { QTest::mouseClick(form.ok, Qt::LeftButton); });
    int code = ui::run_modal(form);
    EXPECT_EQ(kontrola.calls, 1);
    EXPECT_EQ(code != ui::ModalScript::kLeftOpen, c.closes) << c.check;
    EXPECT_EQ(llx->text(), c.llx);
    EXPECT_EQ(vars().element("robflt0", 1, 4).text, c.repeat);
    for (const char* name : {"co", "robflt_por", "robflt0"}) vars().release(name);
  }
}

TEST(MyTimer, RunsItsCommandAndStopsAfterAFailure) {
  GoOn handler;
  Counted tick("tik_test");
  MyTimer timer;
  timer.setInterval(5);
  QTest::qWait(30);
  EXPECT_EQ(tick.calls, 0);  // no variable my_timer: ticks without effect
  vars().set("my_timer", Value::character("tik_test()"));
  QTest::qWait(40);
  EXPECT_GT(tick.calls, 0);
  EXPECT_TRUE(timer.isActive());
  // A command that fails stops the timer: its error does not come back on every tick.
  vars().set("my_timer", Value::character("nikto_nema_tuto_procedure()"));
  QTest::qWait(40);
  EXPECT_TRUE(timer.failed());
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(handler.errors, 1);
  vars().set("my_timer", Value::character("tik_test()"));
  int before = tick.calls;
  QTest::qWait(40);
  EXPECT_EQ(tick.calls, before);
  timer.restart();
  QTest::qWait(40);
  EXPECT_GT(tick.calls, before);
  vars().release("my_timer");
}

TEST(PomFormh, StaysUsableBesideTheModalForm) {
  Fedit form;
  int clicks = 0;
  on_next_form([&](QDialog& f) {
    auto* aux = new PomFormh(&f);
    auto* button = new QPushButton("klik", aux);
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    aux->resize(120, 60);
    button->show();
    settle();
    EXPECT_TRUE(aux->isVisible());
    // Clicks go through the window system, where a modal form blocks the windows it does not own.
    auto click = [](QPushButton* b) {
      QWidget* top = b->window();
      QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, b->mapTo(top, b->rect().center()));
      settle();
    };
    click(button);
    // A window of its own beside the modal form is blocked: its click is lost.
    QWidget plain;
    auto* lost = new QPushButton("klik", &plain);
    QObject::connect(lost, &QPushButton::clicked, [&] { clicks += 100; });
    plain.show();
    settle();
    click(lost);
    QTest::mouseClick(form.ne, Qt::LeftButton);
  });
  ui::run_modal(form);
  EXPECT_EQ(clicks, 1);
}

TEST(Frmmanager, LabelButtonsCallRobnalabWithTheirNumber) {
  std::vector<std::string> got;
  core::procedures().add("robnalab", core::procedure([&](std::span<const Value> args) {
                           got.push_back(args.empty() ? "" : args[0].text);
                         }));
  vars().set("scr_width", Value::numeric(500));
  vars().set("scr_height", Value::numeric(300));
  Frmmanager form;
  EXPECT_EQ(form.objectName(), "frmmanager");
  EXPECT_EQ(form.cmdzob01->objectName(), "cmdzob_01");
  EXPECT_EQ(form.size(), QSize(500, 300));
  EXPECT_EQ(form.lab02->width(), 257);
  form.show();
  for (QPushButton* b : {form.lab03, form.lab01}) QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(got, (std::vector<std::string>{"3", "1"}));
  core::procedures().remove("robnalab");
  vars().release("scr_width");
  vars().release("scr_height");
}

TEST(Zarnfitform, InitCommandOnceAndCommentCommandOnClosing) {
  Counted init("init_test"), koniec("koniec_test");
  vars().set("init_prik", Value::character("init_test()"));
  vars().set("proc_koniec", Value::numeric(3));
  Zarnfitform form;
  form.comment = "koniec_test()";
  form.show();
  settle();
  form.hide();
  form.show();
  settle();
  EXPECT_EQ(init.calls, 1);
  EXPECT_FALSE(vars().defined("init_prik"));
  form.done(0);
  EXPECT_EQ(koniec.calls, 1);
  vars().release("proc_koniec");
}

TEST(ObrazObj, TheWheelScrollsUpOrWithAModifierLeft) {
  struct Case {
    Qt::KeyboardModifiers mods;
    bool sideways;
  };
  for (const Case& c : {Case{Qt::NoModifier, false}, Case{Qt::ShiftModifier, true}, Case{Qt::ControlModifier, true},
                        Case{Qt::AltModifier, true}}) {
    ObrazObj picture;
    picture.resize(100, 100);
    QPixmap big(400, 400);
    big.fill(Qt::white);
    picture.set_picture(big);
    picture.show();
    settle();
    picture.horizontalScrollBar()->setValue(200);
    picture.verticalScrollBar()->setValue(200);
    QWheelEvent wheel(QPointF(50, 50), picture.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                      c.mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(picture.viewport(), &wheel);
    EXPECT_EQ(picture.horizontalScrollBar()->value(), c.sideways ? 80 : 200);
    EXPECT_EQ(picture.verticalScrollBar()->value(), c.sideways ? 200 : 80);
  }
}
