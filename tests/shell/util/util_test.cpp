#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/util/text.h"
#include "runtime/expr/expression.h"
#include "shell/util/variables.h"

using namespace zarn;

TEST(Text, SlovakLiteralsCaseAndPadding) {
  EXPECT_EQ(t1250("Zrušiť"), "Zru\x9Ai\x9D");
  EXPECT_THROW(t1250("€ ok, ☺ not"), std::invalid_argument);
  EXPECT_EQ(upper(t1250("čšťžľďňáéíóúýäôŕĺřě c:\\zarn")), t1250("ČŠŤŽĽĎŇÁÉÍÓÚÝÄÔŔĹŘĚ C:\\ZARN"));
  EXPECT_EQ(lower(t1250("ČŠŤŽĽ")), t1250("čšťžľ"));
  EXPECT_EQ(upper("\xF7\xDF\xFF"), "\xF7\xDF\xFF") << "signs and letters without a pair stay";
  EXPECT_EQ(pad("zarnuc", 8), "zarnuc  ");
  EXPECT_EQ(pad("abcdefghij", 8), "abcdefgh");
  EXPECT_EQ(trim("  a b  "), "a b");
  EXPECT_EQ(trim("   "), "");
}

TEST(Text, FixedPositionWritesKeepTheLength) {
  std::string z7 = "INNNN99999.99";
  put_at(z7, 3, "X");
  EXPECT_EQ(z7, "INXNN99999.99");
  put_at(z7, 1, "W");
  put_at(z7, 13, "9");
  EXPECT_EQ(z7.size(), 13u);
  EXPECT_EQ(at(z7, 6, 8), "99999.99");
  EXPECT_EQ(at(z7, 13, 5), "9");
  EXPECT_EQ(at(z7, 14), "");
  EXPECT_THROW(put_at(z7, 13, "99"), std::out_of_range);
  EXPECT_THROW(put_at(z7, 0, "A"), std::out_of_range);
  EXPECT_EQ(z7, "WNXNN99999.99") << "a refused write leaves the text alone";
}

TEST(VariablesTest, UndefinedIsAStateOfItsOwn) {
  Variables v;
  EXPECT_FALSE(v.defined("err_hand"));
  EXPECT_EQ(logical(v, "err_hand"), std::nullopt);
  v.set("err_hand", Value::boolean(false));
  v.set("POC_OPAK_108", Value::numeric(0));
  v.set("_no27", Value::character(""));
  EXPECT_TRUE(v.defined("ERR_HAND")) << "names are case-insensitive";
  EXPECT_EQ(logical(v, "err_hand"), false);
  EXPECT_EQ(number(v, "poc_opak_108"), 0.0);
  EXPECT_EQ(text(v, "_NO27"), "");
  EXPECT_EQ(number(v, "err_hand"), std::nullopt) << "a value of another type reads as nothing";
  v.declare_array("starty", 25);
  EXPECT_EQ(text(v, "starty"), std::nullopt) << "an array is not a plain variable";
  v.release("Err_Hand");
  EXPECT_FALSE(v.defined("err_hand"));
  v.release("never_set");
}

// The flags callers set by name are the memory variables expressions read.
TEST(VariablesTest, ExpressionsSeeTheSameVariables) {
  Variables v;
  expr::Context ctx;
  ctx.variables = &v;
  EXPECT_EQ(expr::type_of("err_hand", ctx), 'U');
  v.set("err_hand", Value::boolean(true));
  v.set("vyska_cmd", Value::numeric(30));
  EXPECT_EQ(expr::type_of("err_hand", ctx), 'L');
  EXPECT_EQ(expr::Expression::compile("vyska_cmd * 2").evaluate(ctx).number, 60);
  v.release("err_hand");
  EXPECT_EQ(expr::type_of("err_hand", ctx), 'U');
}
