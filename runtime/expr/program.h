// Inside of a compiled expression: a flat tree of nodes and the registers they evaluate into.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/expr/context.h"
#include "runtime/expr/lexer.h"
#include "runtime/expr/record_source.h"
#include "runtime/expr/value.h"

namespace zarn::expr {

class RecordSource;
struct Variable;
struct Builtin;
class Evaluator;

enum class Op : uint8_t {
  kConstant,
  kName,      // field of the current area, else a variable
  kField,     // alias.field or alias->field
  kMemvar,    // m.name
  kElement,   // name[i] or name[i, j]: always an array element
  kBuiltin,   // a function of the language
  kCall,      // name(...): an array element when such an array exists, else a registered function
  kNegate, kIdentity, kNot,
  kAdd, kSubtract, kMultiply, kDivide, kModulo, kPower,
  kEqual, kExactEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual, kContains,
  kAnd, kOr,
};

struct Node {
  Op op = Op::kConstant;
  uint32_t first = 0;   // index of the first child in Program::children
  uint32_t count = 0;   // number of children
  Value constant;
  std::string name;     // upper case
  std::string alias;    // upper case, Field only
  const Builtin* builtin = nullptr;

  // Binding caches (single-threaded evaluation; re-entrant use sees consistent entries).
  mutable const RecordSource* bound_source = nullptr;
  mutable uint64_t bound_layout = 0;
  mutable int bound_slot = -1;
  mutable const void* bound_registry = nullptr;
  mutable uint64_t bound_generation = 0;
  mutable const void* bound_target = nullptr;
  // A comparison of a name with a constant (or a name standing as a condition): the field
  // test its source made (or none), for the source and layout it was made for. test_shape:
  // -1 not looked at yet, 0 no such comparison, 1 the name first, 2 the constant first.
  mutable int8_t test_shape = -1;
  mutable const RecordSource* test_source = nullptr;
  mutable uint64_t test_layout = 0;
  mutable std::shared_ptr<const FieldTest> field_test;
};

// Registers of one evaluation: one value per node, plus argument lists of registered calls.
struct Frame {
  std::vector<Value> regs;
  std::vector<std::vector<Value>> args;
};

struct Program {
  std::string text;
  std::vector<Node> nodes;
  std::vector<uint32_t> children;
  uint32_t root = 0;
  uint32_t call_count = 0;  // nodes of kind Call, each with an argument list in the frame
  // 1: the whole program is comparisons of names with constants and names, joined by .AND.
  // and .OR., which a condition may run as field tests; 0: it is not; -1: not looked at yet.
  mutable int8_t field_tests_only = -1;
  // Such a program as the field tests of one source and layout, the root first: a step with
  // a test is a leaf, one without joins steps a and b. Empty when some part has no test.
  struct TestStep {
    std::shared_ptr<const FieldTest> test;
    uint32_t a = 0, b = 0;
    bool is_and = false;
  };
  mutable std::vector<TestStep> test_plan;
  mutable const RecordSource* plan_source = nullptr;
  mutable uint64_t plan_layout = 0;

  // The frame of the outermost evaluation; a nested evaluation of the same program (from a
  // function it calls) takes a free frame of the pool and gives it back.
  mutable Frame resident;
  mutable bool resident_busy = false;
  mutable std::vector<std::unique_ptr<Frame>> pool;

  uint32_t child(const Node& n, uint32_t i) const { return children[n.first + i]; }
};

// Evaluates one program with one frame.
class Evaluator {
 public:
  Evaluator(const Program& p, Frame& f, Context& ctx) : prog_(p), frame_(f), ctx_(ctx) {}

  const Value& eval(uint32_t index);
  // The outcome of the program as a condition run as field tests (see Program::test_plan);
  // false when it has none, and the condition must be evaluated.
  bool test_outcome(FieldTest::Outcome& out);
  // Argument i of a node, evaluated now; constants without a call.
  const Value& arg(const Node& n, uint32_t i) {
    uint32_t c = prog_.child(n, i);
    const Node& k = prog_.nodes[c];
    if (k.op == Op::kConstant) return k.constant;
    if (k.op == Op::kName) return eval_name(k, frame_.regs[c]);
    return eval(c);
  }
  Value& reg(const Node& n) { return frame_.regs[&n - prog_.nodes.data()]; }
  Context& ctx() { return ctx_; }
  const Program& program() const { return prog_; }

 private:
  const Value& eval_name(const Node& n, Value& out);
  [[gnu::noinline]] const Value& eval_field(const Node& n, Value& out);
  [[gnu::noinline]] const Value& eval_memvar(const Node& n, const std::string& name, Value& out);
  [[gnu::noinline]] const Value& eval_element(const Node& n, Value& out);
  [[gnu::noinline]] const Value& eval_call(const Node& n, Value& out);
  const Variable* lookup_variable(const Node& n, const std::string& name);
  [[gnu::noinline]] void eval_arith(const Node& n, const Value& a, const Value& b, Value& out);
  [[gnu::noinline]] void eval_compare(const Node& n, const Value& a, const Value& b, Value& out);
  bool eval_field_test(const Node& n, Value& out);
  const FieldTest* field_test_of(const Node& n);
  const FieldTest* field_test_of(const Node& n, const RecordSource* src) {
    if (src != n.test_source || src->layout_version() != n.test_layout) bind_field_test(n, src);
    return n.field_test.get();
  }
  // Adds the steps of the tree at index to the plan; false when some part has no test.
  bool plan_steps(uint32_t index, const RecordSource* src);
  [[gnu::noinline]] void bind_field_test(const Node& n, const RecordSource* src);

  const Program& prog_;
  Frame& frame_;
  Context& ctx_;
};

// The functions of the language, found by name; names of four letters or more may be
// shortened to any unique beginning of at least four letters (SUBS for SUBSTR).
using BuiltinFn = void (*)(Evaluator& ev, const Node& n, Value& out);
struct Builtin {
  const char* name;
  int min_args, max_args;
  BuiltinFn fn;
};
const Builtin* find_builtin(std::string_view upper_name);
std::span<const Builtin> builtins();

// The node a binary operator token makes; error 10 for a token that is no binary operator.
Op binary_op(Tok t);

// Parses `text` into `prog`; throws ExprError 10 or 11.
void parse_program(std::string_view text, const Settings& settings, Program& prog);

// Comparison of two texts under the language's rules: <0, 0, >0. `exact` false: the left text
// equals any longer text that begins with the right one.
int compare_text(std::string_view a, std::string_view b, bool exact);
// Test of a whole-value relation `=` (exact = settings.exact) without nulls; 107 on mixed types.
int compare_values(const Value& a, const Value& b, bool exact);

}  // namespace zarn::expr
