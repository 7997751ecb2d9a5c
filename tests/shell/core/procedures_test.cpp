#include "shell/core/procedures.h"

#include <gtest/gtest.h>

#include "runtime/expr/command.h"
#include "runtime/expr/error.h"
#include "shell/core/call_chain.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "tests/support/temp_dir.h"

using namespace zarn;
using namespace zarn::core;

namespace {

// Each test works on its own registry, reached by command texts through its own context.
class Registry : public ::testing::Test {
 protected:
  Registry() {
    ctx.variables = &publics().vars;
    ctx.procedures = &procs.table();
  }
  ~Registry() override { publics() = Session{}; }

  Value call(std::string_view name, std::initializer_list<Value> args = {}) {
    return procs.call(name, ctx, std::span<const Value>(args.begin(), args.size()));
  }

  Procedures procs;
  expr::Context ctx;
  std::vector<std::string> ran;
};

}  // namespace

TEST_F(Registry, AnUnregisteredNameRunsTheEmptyDefault) {
  const Value v = call("zhodf1", {Value::boolean(true)});
  EXPECT_EQ(v.type, expr::Type::kLogical);
  EXPECT_TRUE(v.logical);
  EXPECT_FALSE(procs.registered("zhodf1"));
}

TEST_F(Registry, CallsByNameAreCaseBlindAndGiveTheirValue) {
  procs.add("Kontrola", [](std::span<const Value> args) { return Value::boolean(args.size() == 2); });
  EXPECT_TRUE(call("KONTROLA", {Value::numeric(1), Value::numeric(2)}).logical);
  EXPECT_FALSE(call("kontrola").logical);
  EXPECT_THROW(procs.add("kontrola", [] {}), std::logic_error) << "one name, one shell procedure";
}

TEST_F(Registry, OneNameOfTwoProgramsIsTwoEntries) {
  procs.add("invlabel.ukonc", [this] { ran.push_back("pick list"); });
  procs.add("nastroj1.ukonc", [this] { ran.push_back("browse"); });
  call("nastroj1.ukonc");
  call("invlabel.ukonc");
  call("ukonc");
  EXPECT_EQ(ran, (std::vector<std::string>{"browse", "pick list"}));
}

// "vyber in the program proc_def": the program the public names, else the entry of that name.
TEST_F(Registry, AQualifiedNameRunsTheProcedureOfTheProgramThePublicNames) {
  procs.add("proc_def.vyber", [this](std::span<const Value> args) { ran.push_back("default " + args[0].text); });
  ModuleProcedures module("UC", procs);
  module.add("ucdef.vyber", [this](std::span<const Value> args) { ran.push_back("ucdef " + args[0].text); });

  call("proc_def.vyber", {Value::character("E")});
  publics().vars.set("proc_def", Value::character("UCDEF   "));
  call("proc_def.vyber", {Value::character("A")});
  publics().vars.set("proc_def", Value::character("ucinak"));
  call("proc_def.vyber", {Value::character("M")});
  EXPECT_EQ(ran, (std::vector<std::string>{"default E", "ucdef A", "default M"}));
}

TEST_F(Registry, AModulesRegistrationsLastUntilItReturns) {
  procs.add("help_pdf", [this] { ran.push_back("shell help"); });
  procs.add("app_query", [this] { ran.push_back("shell query"); }, Replace::kByModule);
  {
    ModuleProcedures module("UC", procs);
    module.add("ucmain", [this] { ran.push_back("module main"); });
    module.add("app_query", [this] { ran.push_back("module query"); });
    EXPECT_THROW(module.add("help_pdf", [] {}), std::logic_error) << "the shell's own stays";
    EXPECT_THROW(module.add("ucmain", [] {}), std::logic_error);
    expr::run_command("ucmain()", ctx);
    expr::run_command("DO app_query", ctx);
    call("help_pdf");
  }
  EXPECT_FALSE(procs.registered("ucmain"));
  expr::run_command("app_query()", ctx);
  EXPECT_EQ(ran, (std::vector<std::string>{"module main", "module query", "shell help", "shell query"}));
  try {
    expr::run_command("ucmain()", ctx);
    FAIL() << "a command text names a procedure that is gone";
  } catch (const expr::ExprError& e) {
    EXPECT_EQ(e.number(), expr::kFileNotFound);
  }
}

TEST_F(Registry, CallsAreLevelsOfTheCallChain) {
  std::string inside;
  int depth = 0;
  procs.add("vypis", [&] {
    inside = call_chain().line();
    depth = call_chain().depth();
  });
  procs.add("tlac", [this] { call("vypis"); });
  const int before = call_chain().depth();
  {
    ChainLevel main("zarn");
    expr::run_command("tlac()", ctx);
  }
  EXPECT_EQ(inside, "VYPIS/TLAC/ZARN");
  EXPECT_EQ(depth, before + 3);
  EXPECT_EQ(call_chain().depth(), before);
}

TEST_F(Registry, TheStartUpCheckNamesEveryMissingProcedure) {
  const std::string_view required[] = {"help_pdf", "ikona", "nastroj1", "ge_ctf12"};
  procs.add("help_pdf", [] {});
  procs.add("nastroj1", [] {});
  try {
    check_required(procs, required);
    FAIL() << "two are missing";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "procedures the shell calls by name are not registered: ikona, ge_ctf12");
  }
  register_core_procedures(procs);
  procs.add("ge_ctf12", [] {});
  EXPECT_NO_THROW(check_required(procs, required));
  EXPECT_NO_THROW(check_required(procs)) << "the shell's own list";
}

TEST_F(Registry, TheIconOfAShellPathIsItsHostFile) {
  register_core_procedures(procs);
  TempDir dir;
  write_file_bytes(dir.file("zarn_2.ico"), "ico");
  EXPECT_EQ(call("ikona", {Value::character("C:\\ZARN_2.ICO")}).text, "") << "no drive map yet";
  runtime::disk::DriveMap map;
  map.map_drive('C', dir.path());
  publics().set_disk(map);
  EXPECT_EQ(call("ikona", {Value::character("C:\\ZARN_2.ICO")}).text, dir.file("zarn_2.ico"));
  EXPECT_EQ(call("ikona", {Value::character("C:\\NIE.ICO")}).text, "");
  EXPECT_EQ(call("ikona", {Value::character("Q:\\X.ICO")}).text, "") << "a drive that is not mapped";
}
