// A module application loaded into the process works on the program's own state: the publics,
// the variables, the work areas and the procedures are the same objects for both.
#include "shell/mainwin/module_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/expr/expression.h"
#include "runtime/workarea/work_areas.h"
#include "shell/core/procedures.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "tests/support/temp_dir.h"

namespace zarn::mainwin {
namespace {

using runtime::dbf::Table;

// The program directory, where the build puts the module files, as drive P:.
runtime::disk::Disk& program_disk() {
  runtime::disk::DriveMap drives;
  drives.map_drive('P', ZARN_BIN_DIR);
  publics().set_disk(drives);
  return publics().disk();
}

Value eval(std::string_view text) {
  return expr::Expression::compile(text).evaluate(core::run_context());
}

TEST(ModuleLoader, ModuleSeesTheProgramsStateAndItsRegistrationsEndWithIt) {
  TempDir dir;
  const std::string table_path = dir.file("odberat.dbf");
  {
    auto t = Table::create(table_path, {{"MENO", 'C', 20, 0}});
    t->append({runtime::dbf::Value::text("Novak")});
  }
  core::run_context().variables->set("tt_table", Value::character(table_path));

  const ModuleLibrary& module = load_module(program_disk(), "P:\\", "TT");
  EXPECT_EQ(module.code, "TT");
  {
    core::ModuleProcedures scope(module.code);
    module.entry(scope);
    ASSERT_TRUE(core::procedures().registered("zarntt"));
    core::procedures().call("zarntt");

    // What the module changed is what the shell and its expressions read.
    EXPECT_EQ(publics().zarnprivc(), "TT");
    EXPECT_EQ(eval("zarnprivc").text, "TT");
    EXPECT_TRUE(eval("tt_ran").logical);
    ASSERT_TRUE(core::work_areas().used("TTDATA"));
    EXPECT_EQ(eval("TRIM(TTDATA.MENO)").text, "Novak");
    // The shell calls the module's procedure by name.
    EXPECT_EQ(core::procedures().call("tt_echo", {Value::character("x")}).text, "TT:x");
  }
  // Gone with the module's return: the name runs the empty default again.
  EXPECT_FALSE(core::procedures().registered("tt_echo"));
  EXPECT_TRUE(core::procedures().call("tt_echo", {Value::character("x")}).logical);
  core::work_areas().close("TTDATA");

  // Never unloaded: the library is still mapped, and a second load gives the same one.
  EXPECT_NE(dlopen(module.host_path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(&load_module(publics().disk(), "p:\\", "tt"), &module);
}

TEST(ModuleLoader, OnlyAPlainCodeInTheProgramDirectoryIsLoaded) {
  runtime::disk::Disk& disk = program_disk();
  for (const char* code : {"..\\TT", "../tt", "T T", "", "QQ"}) {
    try {
      load_module(disk, "P:\\", code);
      ADD_FAILURE() << "loaded " << code;
    } catch (const runtime::RuntimeError& e) {
      EXPECT_EQ(e.number(), runtime::error::kFileNotFound) << code;
      EXPECT_EQ(e.name(), module_file_name(code)) << code;
    }
  }
}

}  // namespace
}  // namespace zarn::mainwin
