// The shell's functions as index keys and filters use them.
#include "shell/util/shell_functions.h"

#include <gtest/gtest.h>

#include "runtime/expr/expression.h"
#include "runtime/expr/variables.h"
#include "shell/util/collation.h"
#include "shell/util/collation_key.h"
#include "shell/util/text.h"

using namespace zarn;

namespace {

class ShellFunctions : public testing::Test {
 protected:
  void SetUp() override {
    ShellFunctionSources sources;
    sources.xtabs = &xtabs;
    sources.table_code_page = [this] { return table_cp; };
    sources.template_code_page = [] { return 852; };
    register_shell_functions(functions, sources);
    ctx.functions = &functions;
    ctx.variables = &vars;
  }
  expr::Value eval(const std::string& text) { return expr::Expression::compile(text).evaluate(ctx); }

  std::array<std::string, 8> xtabs = build_xtabs();
  int table_cp = 1250;
  expr::FunctionRegistry functions;
  expr::VariableRegistry vars;
  expr::Context ctx;
};

TEST_F(ShellFunctions, CollationKeyOrdersTheDigraphAfterH) {
  vars.set("meno", expr::Value::character("Chata"));
  EXPECT_EQ(eval("csx(meno)").text, csx("Chata", xtabs));
  EXPECT_EQ(eval("len(csx('Cesta'))").number, 10);
  for (const char* h_word : {"Hora", "hus", "Hzzzz", "Hýbe"}) {
    vars.set("h", expr::Value::character(t1250(h_word)));
    EXPECT_TRUE(eval("csx(h) < csx(meno)").logical) << h_word;
  }
  EXPECT_TRUE(eval("csx('Chata') < csx('Ivan')").logical);
  EXPECT_TRUE(eval("left(csx('chata'), 5) == left(csx('Chata'), 5)").logical);
  EXPECT_FALSE(eval("csx('chata') == csx('Chata')").logical);
  EXPECT_EQ(eval("csx('Chchch')").text.size(), 12u) << "every digraph keeps the length";
}

TEST_F(ShellFunctions, ScramblingRoundTripsThroughTheLanguage) {
  vars.set("kod", expr::Value::character("NOVAK   "));
  const std::string stored = eval("zahes(kod, 2)").text;
  EXPECT_EQ(stored, zahes("NOVAK   ", 2, 1250));
  EXPECT_EQ(eval("odhes(zahes(kod, 2), 2)").text, "NOVAK   ");
  table_cp = 852;
  EXPECT_EQ(eval("zahes(kod, 2)").text, zahes("NOVAK   ", 2, 852));
  // The third argument reads the stored text in the template's code page.
  vars.set("t", expr::Value::character(zahes(t1250("Šťastný"), 1, 852)));
  EXPECT_EQ(eval("odhes(t, 1, .T.)").text, t1250("Šťastný"));
}

TEST_F(ShellFunctions, BadArgumentsAreRunTimeErrorEleven) {
  for (const char* text : {"zahes('x', 0)", "zahes('x', 8)", "zahes(1, 2)", "odhes('x', 1.5)", "csx(5)"}) {
    try {
      eval(text);
      ADD_FAILURE() << text;
    } catch (const expr::ExprError& e) {
      EXPECT_EQ(e.number(), 11) << text;
    }
  }
}

}  // namespace
