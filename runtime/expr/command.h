// Command texts: the few places where the shell executes a text (a form's start command, the
// command after a grid's cell change, ...). This is the whole command language of the run time.
// A command text is one of
//
//   name(args)            a call of a registered procedure (or of a registered function)
//   DO name [WITH args]   the same
//   name = expr           an assignment to a memory variable (m.name, name(i), name(i, j) too)
//   STORE expr TO a, b(i) the same to several variables
//
// and nothing else is executed: any other text is error 16, so that a stored or typed text can
// never run anything but a procedure the program registered.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/expr/context.h"
#include "runtime/expr/expression.h"

namespace zarn::expr {

using Procedure = std::function<void(Context& ctx, std::span<const Value> args)>;

class ProcedureRegistry {
 public:
  void add(std::string_view name, Procedure p);
  void remove(std::string_view name);
  const Procedure* find(std::string_view name) const;

 private:
  std::unordered_map<std::string, Procedure> procs_;
};

// A variable that an assignment stores into: a name with no, one or two subscripts.
struct AssignTarget {
  std::string name;  // upper case, without "M."
  std::vector<Expression> subscripts;
  bool bracketed = false;  // written with ( ) or [ ]
};

class Command {
 public:
  // Throws ExprError 16 for a text of another form, 10 for a bad expression inside.
  static Command compile(std::string_view text, const Settings& settings = {});
  // Runs it; calls of unknown procedures raise 1 with the procedure's name.
  void run(Context& ctx) const;

  enum class Kind { kCall, kAssign };
  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }  // procedure or first variable, upper case

 private:
  Kind kind_ = Kind::kCall;
  std::string name_;
  std::vector<Expression> args_;   // call arguments
  std::vector<AssignTarget> targets_;
  std::shared_ptr<Expression> value_;
};

// Compiles and runs one command text.
void run_command(std::string_view text, Context& ctx);

}  // namespace zarn::expr
