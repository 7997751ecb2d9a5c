#include "shell/core/guard.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

#include "runtime/ui/forms.h"
#include "runtime/ui/key_map.h"
#include "shell/core/call_chain.h"

using namespace zarn;
using namespace zarn::core;

namespace {

class ScriptedHandler : public ErrorHandler {
 public:
  explicit ScriptedHandler(std::deque<Decision> answers) : answers_(std::move(answers)) {}
  Decision handle(const runtime::RuntimeError& error) override {
    numbers.push_back(error.number());
    chains.push_back(call_chain().line());
    Decision d = answers_.front();
    answers_.pop_front();
    return d;
  }
  std::vector<int> numbers;
  std::vector<std::string> chains;

 private:
  std::deque<Decision> answers_;
};

int visible_dialogs() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QDialog*>(w) && w->isVisible()) ++n;
  return n;
}

// Three modal forms, each opened from a slot of the one below and each with a key map of its
// own; the second saves the caller's map by hand and puts it back only when its form returns.
struct Nest {
  std::vector<std::string> trail;

  void open(int level, const std::function<void()>& innermost) {
    ui::KeyTrap& trap = ui::KeyTrap::instance();
    QDialog form;
    auto run = [&] {
      trap.map().clear_all();
      trap.map().bind("F" + std::to_string(level + 1), "form" + std::to_string(level), [] {});
      ui::ModalScript::push([this, level, innermost](QDialog&) {
        slot([&] {
          if (level < 3) open(level + 1, innermost);
          else innermost();
          trail.push_back("after " + std::to_string(level));
        });
      });
      ui::run_modal(form);
    };
    if (level == 2) {
      trap.save();
      run();
      trap.restore();
    } else {
      ui::SavedKeyMap saved;
      run();
    }
    trail.push_back("closed " + std::to_string(level));
  }
};

}  // namespace

TEST(StatementGuard, DecisionsFromInsideThreeNestedModalForms) {
  const std::vector<std::string> closing = {"after 3", "closed 3", "after 2", "closed 2", "after 1", "closed 1",
                                            "module main ends", "module returned"};
  auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  struct Case {
    const char* name;
    Decision decision;
    int attempts;
    std::vector<std::string> trail;
    bool shell_finished;
  };
  const Case cases[] = {
      {"retry", Decision::retry(), 2, with({"statement done", "after statement"}, closing), true},
      {"continue", Decision::next(), 1, with({"after statement"}, closing), true},
      {"unwind to the module", Decision::unwind_to("UCMAIN"), 1, {"module main resumed"}, true},
      {"unwind to the shell", Decision::unwind_to("zarn"), 1, {}, false},
  };
  ui::KeyTrap& trap = ui::KeyTrap::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trap.map().clear_all();
    trap.map().bind("F5", "caller", [] {});
    const auto caller_keys = trap.map().describe();
    const std::size_t caller_saved = trap.saved_depth();
    ScriptedHandler handler({c.decision});
    set_error_handler(&handler);

    Nest nest;
    int attempts = 0;
    const auto innermost = [&] {
      guard([&] {
        if (++attempts == 1) throw runtime::RuntimeError(108, "UZIV.DBF");
        nest.trail.push_back("statement done");
      });
      nest.trail.push_back("after statement");
    };
    const bool shell_finished = frame(kShellFrame, [&] {
      const bool module_finished = frame("ucmain", [&] {
        nest.open(1, innermost);
        nest.trail.push_back("module main ends");
      });
      nest.trail.push_back(module_finished ? "module returned" : "module main resumed");
    });
    set_error_handler(nullptr);

    EXPECT_EQ(attempts, c.attempts);
    EXPECT_EQ(nest.trail, c.trail);
    EXPECT_EQ(shell_finished, c.shell_finished);
    EXPECT_EQ(handler.numbers, std::vector<int>{108});
    EXPECT_EQ(handler.chains, std::vector<std::string>{"UCMAIN/ZARN"});
    EXPECT_EQ(ui::active_form_depth(), 0);
    EXPECT_EQ(visible_dialogs(), 0);
    EXPECT_FALSE(ui::unwinding());
    EXPECT_EQ(trap.map().describe(), caller_keys);
    EXPECT_EQ(trap.saved_depth(), caller_saved);
    EXPECT_EQ(call_chain().depth(), 0);
  }
}

TEST(StatementGuard, WithoutAHandlerTheErrorGoesToTheCaller) {
  set_error_handler(nullptr);
  EXPECT_THROW(guard([] { throw runtime::RuntimeError(1705, "X.DBF"); }), runtime::RuntimeError);
  EXPECT_NO_THROW(guard([] {}));
}

// A frame name that nobody entered returns to the outermost frame; the innermost frame of a
// repeated name takes the unwinding.
TEST(StatementGuard, TheFrameAnUnwindingReturnsTo) {
  std::vector<std::string> trail;
  ScriptedHandler handler({Decision::unwind_to("menu"), Decision::unwind_to("nikto")});
  set_error_handler(&handler);
  const auto fail = [] { guard([] { throw runtime::RuntimeError(56); }); };
  const bool outer = frame("zarn", [&] {
    frame("menu", [&] {
      const bool inner = frame("menu", fail);
      trail.push_back(inner ? "inner finished" : "inner menu resumed");
    });
    trail.push_back("zarn goes on");
  });
  EXPECT_TRUE(outer);
  EXPECT_EQ(trail, (std::vector<std::string>{"inner menu resumed", "zarn goes on"}));
  EXPECT_FALSE(frame("zarn", [&] { frame("menu", fail); }));
  set_error_handler(nullptr);
}

// With no modal form open, an unwinding from a slot of the main window ends the program's event
// loop, which rethrows it to the shell's frame.
TEST(StatementGuard, AnUnwindingFromTheMainWindowEndsTheEventLoop) {
  ScriptedHandler handler({Decision::unwind_to(std::string(kShellFrame))});
  set_error_handler(&handler);
  bool after_loop = false;
  const bool finished = frame("zarn", [&] {
    QTimer::singleShot(0, [] { slot([] { throw runtime::RuntimeError(1705); }); });
    ui::run_event_loop();
    after_loop = true;
  });
  set_error_handler(nullptr);
  EXPECT_FALSE(finished);
  EXPECT_FALSE(after_loop);
  EXPECT_FALSE(ui::unwinding());
}

// A key's command is a slot too: what it throws never reaches Qt.
TEST(StatementGuard, AKeyCommandThatFailsReturnsToTheFrame) {
  install_slot_guard();
  ScriptedHandler handler({Decision::unwind_to("ucmain")});
  set_error_handler(&handler);
  ui::KeyTrap& trap = ui::KeyTrap::instance();
  trap.map().clear_all();
  const auto caller_keys = trap.map().describe();
  bool after_form = false;
  const bool finished = frame("ucmain", [&] {
    QDialog form;
    ui::SavedKeyMap saved;
    trap.map().bind("F9", "tlac", [] { throw runtime::RuntimeError(124, "LPT1"); });
    ui::ModalScript::push([](QDialog& f) { QTest::keyClick(&f, Qt::Key_F9); });
    ui::run_modal(form);
    after_form = true;
  });
  set_error_handler(nullptr);
  trap.set_command_runner({});
  EXPECT_FALSE(finished);
  EXPECT_FALSE(after_form);
  EXPECT_EQ(handler.numbers, std::vector<int>{124});
  EXPECT_EQ(visible_dialogs(), 0);
  EXPECT_EQ(trap.map().describe(), caller_keys);
}
