// Errors and the module interface on the demo module DM, loaded from the program directory as a
// tile would start it: an end inside the module returns to the frame the shell started it in,
// an end in the shell to the shell's main procedure, a repeated statement goes on after itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "runtime/ui/forms.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/procedures.h"
#include "shell/dialogs/key_handlers.h"
#include "shell/mainwin/module_interface.h"
#include "shell/mainwin/module_loader.h"
#include "tests/shell/errors/company.h"

namespace zarn::errors {
namespace {

using namespace testing;
using runtime::RuntimeError;

Variables& vars() { return publics().vars; }

std::optional<double> num(std::string_view name) {
  const auto* v = vars().find(name);
  return v ? std::optional<double>(v->value.number) : std::nullopt;
}

// The shell's main procedure until the start and end are built: it runs the shell in its frame
// and, when an end returned there with zarn(2) at or below zero, runs the end procedure.
struct ShellMain {
  std::vector<std::string> trail;
  ShellMain() {
    core::procedures().remove("zarnkon");
    core::procedures().add("zarnkon", [this] { trail.push_back("zarnkon"); });
  }
  ~ShellMain() { core::procedures().remove("zarnkon"); }
  void run(const std::function<void()>& shell) {
    const bool finished = core::frame(kShellMain, shell);
    trail.push_back(finished ? "main returned" : "main returned to");
    if (publics().zarn(2).number <= 0) core::procedures().call("zarnkon");
  }
};

TEST(ModuleErrors, AnEndInsideTheModuleReturnsToTheFrameTheShellStartedItIn) {
  Company c;
  ShellMain main;
  vars().set("dm_chyba", Value::numeric(6));  // "veľa otvorených súborov": reported, ends
  MessBoxSeam::answer_next(1);
  bool returned = true;
  main.run([&] {
    returned = mainwin::run_module("dm");
    main.trail.push_back("shell goes on");
  });
  EXPECT_FALSE(returned) << "the end left the module";
  EXPECT_EQ(main.trail, (std::vector<std::string>{"shell goes on", "main returned"}));
  EXPECT_EQ(num("dm_kroky"), 1) << "nothing of the module ran after the failing statement";
  EXPECT_EQ(num("dm_obnovmnu"), 0) << "the module's state restore ran its menu restore";
  EXPECT_EQ(publics().zarn(2).number, 1200) << "the shell goes on";
  EXPECT_FALSE(core::procedures().registered("zarndmot")) << "the module's registrations are gone";
  EXPECT_FALSE(vars().defined("app_name"));
  EXPECT_FALSE(vars().defined("ret_name"));
  EXPECT_FALSE(core::work_areas().used("DMKNIHA")) << "its tables are closed";
  ASSERT_EQ(MessBoxSeam::calls().size(), 1u);
  EXPECT_EQ(MessBoxSeam::calls()[0].lines[1], t1250("popis chyby: veľa otvorených súborov"));
  const auto rows = c.journal();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "ZARNDM");
  // The failing program is the module's main procedure; its caller is the frame the shell
  // started it in, under the same name.
  EXPECT_EQ(rows[0][6], "6    3: ZARNDM/ZARN");
  vars().release("dm_obnovmnu");
}

TEST(ModuleErrors, WithSomZacOrInTheShellTheEndReturnsToTheShellsMainProcedure) {
  Company c;
  for (const bool in_module : {true, false}) {
    SCOPED_TRACE(in_module ? "module with som_zac" : "shell");
    ShellMain main;
    publics().zarn(2) = Value::numeric(1200);
    MessBoxSeam::reset();
    MessBoxSeam::answer_next(1);
    if (in_module) {
      vars().set("som_zac", Value::boolean(true));
      vars().set("dm_chyba", Value::numeric(6));
    }
    vars().set("robflt_por", Value::numeric(1));
    main.run([&] {
      if (in_module)
        mainwin::run_module("DM");
      else
        core::guard([] { throw RuntimeError(6); });
      main.trail.push_back("shell goes on");
    });
    EXPECT_EQ(main.trail, (std::vector<std::string>{"main returned to", "zarnkon"}));
    EXPECT_LT(publics().zarn(2).number, 0);
    EXPECT_EQ(vars().defined("robflt_por"), in_module)
        << "the shell's end releases the browse publics";
    EXPECT_FALSE(vars().defined("dm_obnovmnu")) << "no module restore when returning to the shell";
    EXPECT_FALSE(core::procedures().registered("zarndmot"));
    vars().release("som_zac");
    vars().release("robflt_por");
  }
}

TEST(ModuleErrors, ARepeatThatSucceedsGoesOnAfterTheStatement) {
  Company c;
  vars().set("dm_chyba", Value::numeric(108));
  MessBoxSeam::answer_next(1);  // "O.K.": go on, the statement is repeated
  ui::ModalScript::push([](QDialog&) {});  // the module's menu, left at once
  bool returned = false;
  core::frame(kShellMain, [&] { returned = mainwin::run_module("DM"); });
  EXPECT_TRUE(returned);
  EXPECT_EQ(num("dm_kroky"), 3) << "every statement after the repeated one ran once";
  EXPECT_EQ(MessBoxSeam::calls().size(), 1u);
  auto book = runtime::dbf::Table::open(c.dir.file("data/dmkniha.dbf"));
  ASSERT_EQ(book->record_count(), 1u) << "the module wrote its entry once";
  EXPECT_EQ(book->value("KODIK").as_text(), "tester  ");
  EXPECT_EQ(book->value("CASIK").as_text(), "10:11:12");
}

TEST(ModuleErrors, TheShellCallsTheModulesOpenerByName) {
  Company c;
  const mainwin::ModuleLibrary& dm =
      mainwin::load_module(publics().disk(), publics().pathik(7), "DM");
  core::ModuleProcedures scope(dm.code);
  dm.entry(scope);
  const std::string opener = mainwin::opener_of("DM");
  EXPECT_EQ(opener, "zarndmot");
  ASSERT_TRUE(core::procedures().registered(opener));

  vars().set("exist_f", Value::boolean(false));  // the file is missing and must not be created
  core::procedures().call(opener, {Value::character("dmkniha")});
  EXPECT_FALSE(vars().find("uz_exist_f")->value.logical);
  EXPECT_TRUE(vars().find("exist_f")->value.logical) << "set back for the next call";
  EXPECT_FALSE(core::work_areas().used("DMKNIHA"));

  core::procedures().call(opener, {Value::character("dmkniha")});
  EXPECT_TRUE(vars().find("uz_exist_f")->value.logical);
  ASSERT_TRUE(core::work_areas().used("DMKNIHA"));
  EXPECT_TRUE(core::work_areas().find("DMKNIHA")->table().exclusive()) << "single-user: exclusive";
}

TEST(ModuleErrors, AModuleNameThatLeavesTheProgramDirectoryIsAMissingModuleFile) {
  Company c;
  for (const char* code : {"..\\TT", "..\\..\\bin\\zarntt", "QQ"}) {
    SCOPED_TRACE(code);
    MessBoxSeam::reset();
    MessBoxSeam::answer_next(1);
    publics().zarn(2) = Value::numeric(1200);
    bool started = true;
    const bool finished = core::frame(kShellMain, [&] { started = mainwin::run_module(code); });
    EXPECT_FALSE(finished) << "reported and ended, as a missing file is";
    ASSERT_EQ(MessBoxSeam::calls().size(), 1u);
    EXPECT_EQ(MessBoxSeam::calls()[0].lines[0], t1250("chyba číslo: 1"));
    EXPECT_NE(MessBoxSeam::calls()[0].lines[1].find(mainwin::module_file_name(code)),
              std::string::npos)
        << MessBoxSeam::calls()[0].lines[1];
    EXPECT_FALSE(core::procedures().registered("zarntt"));
  }
}

TEST(ModuleErrors, AnEndReleasesEveryFormAboveItsFrame) {
  Company c;
  constexpr int kDepth = 7;
  std::vector<std::string> trail;
  int deepest = 0;
  std::function<void(int)> open = [&](int level) {
    QDialog form;
    ui::ModalScript::push([&, level](QDialog&) {
      core::slot([&] {
        if (level < kDepth)
          open(level + 1);
        else {
          deepest = level;
          zarn_err(kReportAndEnd, "koniec", "");
        }
        trail.push_back("after " + std::to_string(level));
      });
    });
    ui::run_modal(form);
    trail.push_back("closed " + std::to_string(level));
  };
  MessBoxSeam::answer_next(1);
  const bool finished = core::frame(kShellMain, [&] { open(1); });
  EXPECT_FALSE(finished);
  EXPECT_EQ(deepest, kDepth);
  EXPECT_TRUE(trail.empty()) << "no code above the frame ran on";
  EXPECT_EQ(ui::active_form_depth(), 0);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QDialog*>(w) && w->isVisible());
}

TEST(ModuleErrors, AddOnProgramsRunWhenTheirFileIsThere) {
  Company c;
  static const bool installed = (mainwin::install_module_interface(), true);
  (void)installed;
  EXPECT_FALSE(mainwin::addon_present("ge_ctf12")) << "not in the program directory of the build";
  ui::clear_wait_window();
  dialogs::kontr();
  EXPECT_EQ(ui::wait_window_text(),
            ui::inert_note(ui::qs(t1250("tento kláves je pre tento prípad nefunkčný"))));
  EXPECT_FALSE(vars().defined("ctf12_ran"));

  runtime::disk::DriveMap drives = publics().disk().drives();
  drives.map_drive('Q', ZARN_ADDON_DIR);
  publics().set_disk(drives);
  publics().pathik(7) = "Q:\\";
  EXPECT_TRUE(mainwin::addon_present("GE_CTF12"));
  dialogs::kontr();  // Ctrl+F12
  EXPECT_EQ(num("ctf12_ran"), 0);
  const std::optional<Value> result =
      mainwin::run_addon("ge_ctf12", std::vector<Value>{Value::numeric(1), Value::numeric(2)});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, "ge_ctf12");
  EXPECT_EQ(num("ctf12_ran"), 2);
  EXPECT_FALSE(mainwin::run_addon("ge_inst9")) << "a missing add-on is not present";
  EXPECT_FALSE(mainwin::addon_present("../addons/ge_ctf12")) << "a plain name only";
  vars().release("ctf12_ran");
}

}  // namespace
}  // namespace zarn::errors
