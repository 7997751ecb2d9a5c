// The expression language of the run time: compile a text once, evaluate it per record.
//
//   auto e = Expression::compile("cena * mnozstvo > 100 .AND. !DELETED()");
//   for (each record) if (e.test(ctx)) ...
//
// Compiling checks the syntax, the built-in functions' names and argument counts. Names are
// bound when first evaluated (a field of the current work area first, then a memory
// variable) and the binding is kept while the table's layout and the variables stay the same.
// An evaluation allocates nothing once its registers are warm, unless a text grows.
//
// A compiled expression keeps its registers and bindings inside, so one expression is used
// by one thread at a time (the shell's); re-entrant use on that thread is fine.
//
// Values typed by users are never spliced into an expression text: put them into a variable
// of the registry and name the variable in the text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/expr/context.h"
#include "runtime/expr/error.h"
#include "runtime/expr/value.h"

namespace zarn::expr {

struct Program;

class Expression {
 public:
  // Throws ExprError 10 on a syntax error, 11 on a wrong argument count of a built-in function.
  // Non-strict date literals ({01.03.24}) are read with `settings`.
  static Expression compile(std::string_view text, const Settings& settings = {});

  Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  Value evaluate(Context& ctx) const;
  // The value without a copy: valid until this expression is evaluated again.
  const Value& evaluate_ref(Context& ctx) const;
  // A filter condition: .T. passes, .F. and null do not; a value of another type raises 107.
  bool test(Context& ctx) const;

  const std::string& text() const;
  bool empty() const { return program_ == nullptr; }

 private:
  std::shared_ptr<Program> program_;
};

// The type letter of TYPE(): C N D T L, "U" when the text does not compile or cannot be
// evaluated (undefined names).
char type_of(std::string_view text, Context& ctx);

}  // namespace zarn::expr
