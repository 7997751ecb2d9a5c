// The node each binary operator token makes; any other token is a syntax error, never a
// silent .OR.
#include <gtest/gtest.h>

#include <map>

#include "runtime/expr/error.h"
#include "runtime/expr/program.h"

namespace {

using namespace zarn::expr;

TEST(BinaryOperators, EachOperatorTokenMakesItsNodeAndNoOtherTokenMakesOne) {
  const std::map<Tok, Op> operators = {
      {Tok::kPlus, Op::kAdd},           {Tok::kMinus, Op::kSubtract},       {Tok::kStar, Op::kMultiply},
      {Tok::kSlash, Op::kDivide},       {Tok::kPercent, Op::kModulo},       {Tok::kPower, Op::kPower},
      {Tok::kEqual, Op::kEqual},        {Tok::kExactEqual, Op::kExactEqual}, {Tok::kNotEqual, Op::kNotEqual},
      {Tok::kLess, Op::kLess},          {Tok::kLessEqual, Op::kLessEqual},  {Tok::kGreater, Op::kGreater},
      {Tok::kGreaterEqual, Op::kGreaterEqual}, {Tok::kDollar, Op::kContains}, {Tok::kAnd, Op::kAnd},
      {Tok::kOr, Op::kOr},
  };
  for (int i = 0; i <= static_cast<int>(Tok::kCount); ++i) {
    Tok t = static_cast<Tok>(i);
    auto it = operators.find(t);
    if (it != operators.end()) {
      EXPECT_EQ(binary_op(t), it->second) << "token " << i;
      continue;
    }
    try {
      Op op = binary_op(t);
      ADD_FAILURE() << "token " << i << " made node " << static_cast<int>(op);
    } catch (const ExprError& e) {
      EXPECT_EQ(e.number(), kSyntaxError) << "token " << i;
    }
  }
}

}  // namespace
