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
      {Tok::Plus, Op::Add},           {Tok::Minus, Op::Subtract},       {Tok::Star, Op::Multiply},
      {Tok::Slash, Op::Divide},       {Tok::Percent, Op::Modulo},       {Tok::Power, Op::Power},
      {Tok::Equal, Op::Equal},        {Tok::ExactEqual, Op::ExactEqual}, {Tok::NotEqual, Op::NotEqual},
      {Tok::Less, Op::Less},          {Tok::LessEqual, Op::LessEqual},  {Tok::Greater, Op::Greater},
      {Tok::GreaterEqual, Op::GreaterEqual}, {Tok::Dollar, Op::Contains}, {Tok::And, Op::And},
      {Tok::Or, Op::Or},
  };
  for (int i = 0; i <= static_cast<int>(Tok::Count_); ++i) {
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
