// The evaluator: a walk over the flat tree, every node writing into its own register.
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/expr/expression.h"
#include "runtime/expr/functions.h"
#include "runtime/expr/program.h"
#include "runtime/expr/record_source.h"
#include "runtime/expr/variables.h"

namespace zarn::expr {
namespace {

// Out of line, so that the operators' paths stay small.
[[noreturn, gnu::cold, gnu::noinline]] void mismatch(const Node& n, const Value& a, const Value* b = nullptr) {
  static constexpr const char* kOps[] = {"", "", "", "", "", "", "", "-", "+", ".NOT.", "+", "-", "*", "/",
                                         "%", "^", "=", "==", "<>", "<", "<=", ">", ">=", "$", ".AND.", ".OR."};
  std::string detail = std::string(kOps[static_cast<int>(n.op)]) + " on " + static_cast<char>(a.type);
  if (b != nullptr) detail += " and " + std::string(1, static_cast<char>(b->type));
  raise(kOperandMismatch, {}, detail);
}

[[gnu::cold, gnu::noinline]] void overflow() { raise(kNumericOverflow); }

void check_finite(double v, Value& out, int places = -1) {
  if (!std::isfinite(v)) overflow();
  out.set_number(v, places);
}

// Places of a sum or difference: the larger; of a product: both added (as xBase shows them).
int sum_places(const Value& a, const Value& b) {
  return a.decimals < 0 || b.decimals < 0 ? -1 : std::max(a.decimals, b.decimals);
}
int product_places(const Value& a, const Value& b) {
  return a.decimals < 0 || b.decimals < 0 ? -1 : std::min(a.decimals + b.decimals, 18);
}

// Dates from arithmetic stay within the years 1 to 9999.
int64_t checked_day(int64_t jd) {
  static const int64_t kFirst = julian_day(1, 1, 1), kLast = julian_day(9999, 12, 31);
  if (jd != 0 && (jd < kFirst || jd > kLast)) raise(kInvalidDate);
  return jd;
}

int64_t checked_ms(int64_t ms) {
  if (ms != 0) checked_day(ms / kMsPerDay);
  return ms;
}

// Whole days or milliseconds to add, refused when no date could come of them.
int64_t step_of(double n, double unit) {
  double v = std::round(n * unit);
  if (!(std::fabs(v) < 1e15)) raise(kInvalidDate);
  return static_cast<int64_t>(v);
}

// A number as exact units of 1/10000: a currency amount, or a plain number that is a whole
// count of them (1, 0.5, 12.3456; doubles up to 2^53 units are exact).
bool exact_units(const Value& v, int64_t& units) {
  if (v.currency) {
    units = v.units;
    return true;
  }
  double scaled = v.number * 10000.0;
  if (!(std::fabs(scaled) < 9007199254740992.0) || scaled != std::floor(scaled)) return false;
  units = static_cast<int64_t>(scaled);
  return true;
}

// A sum or difference that involves a currency amount stays currency and exact when both
// operands are exact; false when it must go through doubles.
bool currency_arith(const Value& a, const Value& b, bool subtract, Value& out) {
  int64_t x, y, r;
  if (!(a.currency || b.currency) || !exact_units(a, x) || !exact_units(b, y)) return false;
  if (subtract ? __builtin_sub_overflow(x, y, &r) : __builtin_add_overflow(x, y, &r)) overflow();
  out.set_currency(r);
  return true;
}

int subscript(const Value& v, const std::string& name) {
  if (v.type != Type::kNumeric || v.null) raise(kInvalidSubscript, name);
  return static_cast<int>(v.number);
}

}  // namespace

int compare_text(std::string_view a, std::string_view b, bool exact) {
  // Exact: both padded with blanks. Otherwise up to the end of the right text, and a left
  // text that ends first is the smaller ("ab" = "ab " is false, "abc" = "ab" true).
  size_t n = exact ? std::max(a.size(), b.size()) : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (!exact && i >= a.size()) return -1;
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int compare_values(const Value& a, const Value& b, bool exact) {
  auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (a.type == b.type) {
    switch (a.type) {
      case Type::kCharacter: return compare_text(a.text, b.text, exact);
      case Type::kNumeric: {
        int64_t x, y;
        if ((a.currency || b.currency) && exact_units(a, x) && exact_units(b, y)) return cmp(x, y);
        return cmp(a.number, b.number);
      }
      case Type::kLogical: return cmp(a.logical, b.logical);
      case Type::kDate:
      case Type::kDateTime: return cmp(a.stamp, b.stamp);
    }
  }
  // A date against a date-time counts as its midnight.
  if (a.type == Type::kDate && b.type == Type::kDateTime) return cmp(a.stamp * kMsPerDay, b.stamp);
  if (a.type == Type::kDateTime && b.type == Type::kDate) return cmp(a.stamp, b.stamp * kMsPerDay);
  return 2;  // not comparable
}

const Variable* Evaluator::lookup_variable(const Node& n, const std::string& name) {
  VariableRegistry* vars = ctx_.variables;
  if (vars == nullptr) return nullptr;
  if (n.bound_registry == vars && n.bound_generation == vars->generation())
    return static_cast<const Variable*>(n.bound_target);
  const Variable* v = vars->find(name);
  n.bound_registry = vars;
  n.bound_generation = vars->generation();
  n.bound_target = v;
  return v;
}

// Copied into the register: a function called later in the same expression may change the
// variable, and the operand read before must keep its value.
const Value& Evaluator::eval_memvar(const Node& n, const std::string& name, Value& out) {
  const Variable* v = lookup_variable(n, name);
  if (v == nullptr) raise(kVariableNotFound, name);
  out = v->is_array ? v->elements.front() : v->value;
  return out;
}

const Value& Evaluator::eval_name(const Node& n, Value& out) {
  if (ctx_.areas != nullptr) {
    if (const RecordSource* src = ctx_.areas->current()) {
      if (src != n.bound_source || src->layout_version() != n.bound_layout) {
        n.bound_slot = src->field_slot(n.name);
        n.bound_source = src;
        n.bound_layout = src->layout_version();
      }
      if (n.bound_slot >= 0) {
        src->read_field(n.bound_slot, out);
        return out;
      }
    }
  }
  return eval_memvar(n, n.name, out);
}

const Value& Evaluator::eval_field(const Node& n, Value& out) {
  RecordSource* src = ctx_.areas != nullptr ? ctx_.areas->area(n.alias) : nullptr;
  if (src == nullptr) raise(kAliasNotFound, n.alias);
  if (src != n.bound_source || src->layout_version() != n.bound_layout) {
    n.bound_slot = src->field_slot(n.name);
    n.bound_source = src;
    n.bound_layout = src->layout_version();
  }
  if (n.bound_slot < 0) raise(kVariableNotFound, n.name, n.alias + "." + n.name);
  src->read_field(n.bound_slot, out);
  return out;
}

const Value& Evaluator::eval_element(const Node& n, Value& out) {
  const Variable* v = lookup_variable(n, n.name);
  if (v == nullptr) raise(kVariableNotFound, n.name);
  if (!v->is_array) raise(kNotAnArray, n.name);
  int row = subscript(arg(n, 0), n.name);
  int col = n.count > 1 ? subscript(arg(n, 1), n.name) : 0;
  out = array_element(const_cast<Variable&>(*v), n.name, row, col);
  return out;
}

const Value& Evaluator::eval_call(const Node& n, Value& out) {
  if (n.count >= 1 && n.count <= 2) {
    const Variable* v = lookup_variable(n, n.name);
    if (v != nullptr && v->is_array) return eval_element(n, out);
  }
  const FunctionRegistry::Entry* f = ctx_.functions != nullptr ? ctx_.functions->find(n.name) : nullptr;
  if (f == nullptr) raise(kFileNotFound, n.name);
  if (static_cast<int>(n.count) < f->min_args || static_cast<int>(n.count) > f->max_args)
    raise(kInvalidArgument, n.name, n.name + "() with " + std::to_string(n.count) + " arguments");
  std::vector<Value>& args = frame_.args[static_cast<size_t>(n.bound_slot)];
  args.resize(n.count);
  for (uint32_t i = 0; i < n.count; ++i) args[i] = arg(n, i);
  // The function may evaluate this very program again; it then works in another frame.
  f->fn(ctx_, std::span<const Value>(args), out);
  return out;
}

void Evaluator::eval_arith(const Node& n, const Value& a, const Value& b, Value& out) {
  const Type ta = a.type, tb = b.type;
  if (a.null || b.null) {
    bool ok = (ta == tb) || (ta == Type::kNumeric || tb == Type::kNumeric);
    if (!ok) mismatch(n, a, &b);
    out.set_null(ta == Type::kNumeric ? tb : ta);
    return;
  }
  switch (n.op) {
    case Op::kAdd:
      if (ta == Type::kNumeric && tb == Type::kNumeric) {
        if (currency_arith(a, b, false, out)) return;
        return check_finite(a.number + b.number, out, sum_places(a, b));
      }
      if (ta == Type::kCharacter && tb == Type::kCharacter) {
        out.set_text(a.text);
        out.text += b.text;
        return;
      }
      if ((ta == Type::kDate || ta == Type::kDateTime) && tb == Type::kNumeric) {
        if (ta == Type::kDate) out.set_date(a.stamp == 0 ? 0 : checked_day(a.stamp + step_of(b.number, 1)));
        else out.set_datetime(a.stamp == 0 ? 0 : checked_ms(a.stamp + step_of(b.number, 1000)));
        return;
      }
      if (ta == Type::kNumeric && (tb == Type::kDate || tb == Type::kDateTime)) {
        if (tb == Type::kDate) out.set_date(b.stamp == 0 ? 0 : checked_day(b.stamp + step_of(a.number, 1)));
        else out.set_datetime(b.stamp == 0 ? 0 : checked_ms(b.stamp + step_of(a.number, 1000)));
        return;
      }
      break;
    case Op::kSubtract:
      if (ta == Type::kNumeric && tb == Type::kNumeric) {
        if (currency_arith(a, b, true, out)) return;
        return check_finite(a.number - b.number, out, sum_places(a, b));
      }
      if (ta == Type::kCharacter && tb == Type::kCharacter) {
        // "ab  " - "cd" is "abcd  ": the left text's trailing blanks move to the end.
        size_t kept = a.text.find_last_not_of(' ');
        kept = kept == std::string::npos ? 0 : kept + 1;
        size_t blanks = a.text.size() - kept;
        std::string r;
        r.reserve(a.text.size() + b.text.size());
        r.append(a.text, 0, kept).append(b.text).append(blanks, ' ');
        out.set_text(r);
        return;
      }
      if (ta == Type::kDate && tb == Type::kNumeric) {
        out.set_date(a.stamp == 0 ? 0 : checked_day(a.stamp - step_of(b.number, 1)));
        return;
      }
      if (ta == Type::kDateTime && tb == Type::kNumeric) {
        out.set_datetime(a.stamp == 0 ? 0 : checked_ms(a.stamp - step_of(b.number, 1000)));
        return;
      }
      if (ta == Type::kDate && tb == Type::kDate) return out.set_number(static_cast<double>(a.stamp - b.stamp));
      if (ta == Type::kDateTime && tb == Type::kDateTime)
        return out.set_number(static_cast<double>(a.stamp - b.stamp) / 1000.0);
      break;
    default:
      if (ta != Type::kNumeric || tb != Type::kNumeric) break;
      switch (n.op) {
        case Op::kMultiply: return check_finite(a.number * b.number, out, product_places(a, b));
        case Op::kDivide:
          if (b.number == 0) raise(kDivisionByZero);
          return check_finite(a.number / b.number, out);
        case Op::kModulo:
          if (b.number == 0) raise(kDivisionByZero);
          // The result takes the divisor's sign: -7 % 3 is 2.
          return check_finite(a.number - b.number * std::floor(a.number / b.number), out, sum_places(a, b));
        default: return check_finite(std::pow(a.number, b.number), out);
      }
  }
  mismatch(n, a, &b);
}

void Evaluator::eval_compare(const Node& n, const Value& a, const Value& b, Value& out) {
  if (n.op == Op::kContains) {
    if (a.type != Type::kCharacter || b.type != Type::kCharacter) mismatch(n, a, &b);
    if (a.null || b.null) return out.set_null(Type::kLogical);
    return out.set_logical(!a.text.empty() && b.text.find(a.text) != std::string::npos);
  }
  if (n.op == Op::kExactEqual && a.type == Type::kCharacter && b.type == Type::kCharacter) {
    if (a.null || b.null) return out.set_null(Type::kLogical);
    return out.set_logical(a.text == b.text);
  }
  int c = compare_values(a, b, ctx_.settings.exact);
  if (c == 2) mismatch(n, a, &b);
  if (a.null || b.null) return out.set_null(Type::kLogical);
  bool r = false;
  switch (n.op) {
    case Op::kEqual:
    case Op::kExactEqual: r = c == 0; break;
    case Op::kNotEqual: r = c != 0; break;
    case Op::kLess: r = c < 0; break;
    case Op::kLessEqual: r = c <= 0; break;
    case Op::kGreater: r = c > 0; break;
    default: r = c >= 0; break;
  }
  out.set_logical(r);
}

namespace {

// The shape of a comparison for field tests: 1 a name and a constant, 2 a constant and a name.
int8_t test_shape(const Program& p, const Node& n) {
  if (n.op == Op::kContains || n.count != 2) return 0;
  const Op a = p.nodes[p.child(n, 0)].op, b = p.nodes[p.child(n, 1)].op;
  if (a == Op::kName && b == Op::kConstant) return 1;
  if (a == Op::kConstant && b == Op::kName) return 2;
  return 0;
}

Relation relation_of(Op op) {
  switch (op) {
    case Op::kEqual: return Relation::kEqual;
    case Op::kExactEqual: return Relation::kExactEqual;
    case Op::kNotEqual: return Relation::kNotEqual;
    case Op::kLess: return Relation::kLess;
    case Op::kLessEqual: return Relation::kLessEqual;
    case Op::kGreater: return Relation::kGreater;
    default: return Relation::kGreaterEqual;
  }
}

// Whether the tree at index is comparisons of names with constants and names, joined by
// .AND. and .OR.
bool field_tests_only(const Program& p, uint32_t index) {
  const Node& n = p.nodes[index];
  switch (n.op) {
    case Op::kName: return true;
    case Op::kAnd:
    case Op::kOr: return field_tests_only(p, p.child(n, 0)) && field_tests_only(p, p.child(n, 1));
    case Op::kEqual: case Op::kExactEqual: case Op::kNotEqual: case Op::kLess:
    case Op::kLessEqual: case Op::kGreater: case Op::kGreaterEqual: return test_shape(p, n) != 0;
    default: return false;
  }
}

}  // namespace

// A name standing alone is tested as a logical field equal to .T.: true, false or null as its
// value is; a field of another type has no such test and is evaluated (error 107).
void Evaluator::bind_field_test(const Node& n, const RecordSource* src) {
  static const Value kTrue = Value::boolean(true);
  if (n.op == Op::kName) {
    const int slot = src->field_slot(n.name);
    n.field_test = slot < 0 ? nullptr : src->field_test(slot, Relation::kEqual, kTrue, false);
  } else {
    const bool constant_first = n.test_shape == 2;
    const Node& name = prog_.nodes[prog_.child(n, constant_first ? 1 : 0)];
    const Node& constant = prog_.nodes[prog_.child(n, constant_first ? 0 : 1)];
    const int slot = src->field_slot(name.name);
    // No such field: the name is a variable, compared as a value.
    n.field_test = slot < 0 ? nullptr : src->field_test(slot, relation_of(n.op), constant.constant, constant_first);
  }
  n.test_source = src;
  n.test_layout = src->layout_version();
}

// The field test of a comparison or name for the current area (nullptr: none).
const FieldTest* Evaluator::field_test_of(const Node& n) {
  const RecordSource* src = ctx_.areas != nullptr ? ctx_.areas->current() : nullptr;
  return src == nullptr ? nullptr : field_test_of(n, src);
}

bool Evaluator::plan_steps(uint32_t index, const RecordSource* src) {
  const Node& n = prog_.nodes[index];
  std::vector<Program::TestStep>& plan = prog_.test_plan;
  const auto at = static_cast<uint32_t>(plan.size());
  plan.emplace_back();
  if (n.op != Op::kAnd && n.op != Op::kOr) {
    if (n.op != Op::kName && n.test_shape < 0) n.test_shape = test_shape(prog_, n);
    if (field_test_of(n, src) == nullptr) return false;
    plan[at].test = n.field_test;
    return true;
  }
  plan[at].is_and = n.op == Op::kAnd;
  plan[at].a = at + 1;
  if (!plan_steps(prog_.child(n, 0), src)) return false;
  plan[at].b = static_cast<uint32_t>(plan.size());
  return plan_steps(prog_.child(n, 1), src);
}

namespace {

// As the evaluator's .AND. and .OR.: short circuit, null unless the other operand decides.
FieldTest::Outcome run_plan(const std::vector<Program::TestStep>& plan, uint32_t at, bool exact) {
  const Program::TestStep& step = plan[at];
  if (step.test) return step.test->test(exact);
  const FieldTest::Outcome decides = step.is_and ? FieldTest::kFalse : FieldTest::kTrue;
  const FieldTest::Outcome a = run_plan(plan, step.a, exact);
  if (a == decides) return decides;
  const FieldTest::Outcome b = run_plan(plan, step.b, exact);
  return b == decides ? decides : (a == FieldTest::kNull || b == FieldTest::kNull) ? FieldTest::kNull : b;
}

}  // namespace

bool Evaluator::test_outcome(FieldTest::Outcome& out) {
  if (prog_.field_tests_only < 0) prog_.field_tests_only = field_tests_only(prog_, prog_.root) ? 1 : 0;
  if (prog_.field_tests_only == 0 || ctx_.areas == nullptr) return false;
  const RecordSource* src = ctx_.areas->current();
  if (src == nullptr) return false;
  if (src != prog_.plan_source || src->layout_version() != prog_.plan_layout) {
    prog_.test_plan.clear();
    if (!plan_steps(prog_.root, src)) prog_.test_plan.clear();
    prog_.plan_source = src;
    prog_.plan_layout = src->layout_version();
  }
  if (prog_.test_plan.empty()) return false;
  out = run_plan(prog_.test_plan, 0, ctx_.settings.exact);
  return true;
}

// A field of the current area compared with a constant, on the field's bytes when its source
// has a test for it; false: the values are compared.
bool Evaluator::eval_field_test(const Node& n, Value& out) {
  if (n.test_shape < 0) n.test_shape = test_shape(prog_, n);
  if (n.test_shape == 0) return false;
  const FieldTest* t = field_test_of(n);
  if (t == nullptr) return false;
  switch (t->test(ctx_.settings.exact)) {
    case FieldTest::kTrue: out.set_logical(true); break;
    case FieldTest::kFalse: out.set_logical(false); break;
    case FieldTest::kNull: out.set_null(Type::kLogical); break;
  }
  return true;
}

const Value& Evaluator::eval(uint32_t index) {
  const Node& n = prog_.nodes[index];
  Value& out = frame_.regs[index];
  switch (n.op) {
    case Op::kConstant: return n.constant;
    case Op::kName: return eval_name(n, out);
    case Op::kField: return eval_field(n, out);
    case Op::kMemvar: return eval_memvar(n, n.name, out);
    case Op::kElement: return eval_element(n, out);
    case Op::kCall: return eval_call(n, out);
    case Op::kBuiltin: n.builtin->fn(*this, n, out); return out;
    case Op::kNegate:
    case Op::kIdentity: {
      const Value& a = arg(n, 0);
      if (a.type != Type::kNumeric) mismatch(n, a);
      if (a.null) out.set_null(Type::kNumeric);
      else if (a.currency && n.op == Op::kNegate) {
        if (a.units == INT64_MIN) overflow();
        out.set_currency(-a.units);
      } else if (a.currency) out.set_currency(a.units);
      else out.set_number(n.op == Op::kNegate ? -a.number : a.number, a.decimals);
      return out;
    }
    case Op::kNot: {
      const Value& a = arg(n, 0);
      if (a.type != Type::kLogical) mismatch(n, a);
      if (a.null) out.set_null(Type::kLogical);
      else out.set_logical(!a.logical);
      return out;
    }
    case Op::kAnd:
    case Op::kOr: {
      // Short circuit; a null operand makes the result null unless the other decides it.
      const bool is_and = n.op == Op::kAnd;
      const Value& a = arg(n, 0);
      if (a.type != Type::kLogical) mismatch(n, a);
      if (!a.null && a.logical != is_and) {
        out.set_logical(!is_and);
        return out;
      }
      bool a_null = a.null;
      const Value& b = arg(n, 1);
      if (b.type != Type::kLogical) mismatch(n, a, &b);
      if (!b.null && b.logical != is_and) out.set_logical(!is_and);
      else if (a_null || b.null) out.set_null(Type::kLogical);
      else out.set_logical(is_and);
      return out;
    }
    case Op::kAdd:
    case Op::kSubtract:
    case Op::kMultiply:
    case Op::kDivide:
    case Op::kModulo:
    case Op::kPower: {
      const Value& a = arg(n, 0);
      const Value& b = arg(n, 1);
      eval_arith(n, a, b, out);
      return out;
    }
    default: {
      if (n.test_shape != 0 && eval_field_test(n, out)) return out;
      const Value& a = arg(n, 0);
      const Value& b = arg(n, 1);
      if (a.type == Type::kNumeric && b.type == Type::kNumeric && !a.null && !b.null && !a.currency && !b.currency) {
        // The common case of filters, without the general comparison.
        const double x = a.number, y = b.number;
        bool r;
        switch (n.op) {
          case Op::kEqual: case Op::kExactEqual: r = x == y; break;
          case Op::kNotEqual: r = x != y; break;
          case Op::kLess: r = x < y; break;
          case Op::kLessEqual: r = x <= y; break;
          case Op::kGreater: r = x > y; break;
          case Op::kGreaterEqual: r = x >= y; break;
          default: eval_compare(n, a, b, out); return out;
        }
        out.set_logical(r);
        return out;
      }
      eval_compare(n, a, b, out);
      return out;
    }
  }
}

// ---- Expression ----

namespace {

// Lends a frame for the time of one evaluation: the program's own frame when it is free (no
// allocation, a flag), else (a nested evaluation of the same program) one of the pool.
class FrameLease {
 public:
  explicit FrameLease(const Program& p) : prog_(p) {
    if (!p.resident_busy) {
      p.resident_busy = true;
      frame_ = &p.resident;
    } else {
      frame_ = borrow(p);
    }
  }
  ~FrameLease() {
    if (frame_ == &prog_.resident) prog_.resident_busy = false;
    else prog_.pool.emplace_back(frame_);
  }
  Frame& frame() { return *frame_; }

 private:
  static Frame* borrow(const Program& p) {
    if (p.pool.empty()) {
      auto f = std::make_unique<Frame>();
      f->regs.resize(p.nodes.size());
      f->args.resize(p.call_count);
      return f.release();
    }
    Frame* f = p.pool.back().release();
    p.pool.pop_back();
    return f;
  }

  const Program& prog_;
  Frame* frame_;
};

}  // namespace

Expression::Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Expression Expression::compile(std::string_view text, const Settings& settings) {
  Expression e;
  e.program_ = std::make_shared<Program>();
  parse_program(text, settings, *e.program_);
  e.program_->resident.regs.resize(e.program_->nodes.size());
  e.program_->resident.args.resize(e.program_->call_count);
  return e;
}

namespace {

// Runs `use` on the value of one evaluation, in a leased frame.
template <typename Use>
decltype(auto) with_result(const std::shared_ptr<Program>& program, Context& ctx, Use use) {
  if (!program) raise(kSyntaxError, {}, "empty expression");
  FrameLease lease(*program);
  Evaluator ev(*program, lease.frame(), ctx);
  return use(ev.eval(program->root));
}

}  // namespace

// The frame goes back to the pool but lives on, so the register stays valid.
const Value& Expression::evaluate_ref(Context& ctx) const {
  return with_result(program_, ctx, [](const Value& r) -> const Value& { return r; });
}

Value Expression::evaluate(Context& ctx) const {
  return with_result(program_, ctx, [](const Value& r) { return r; });
}

bool Expression::test(Context& ctx) const {
  // A condition made only of field tests is run as such, without values.
  if (program_ && program_->field_tests_only != 0) {
    FrameLease lease(*program_);
    Evaluator ev(*program_, lease.frame(), ctx);
    FieldTest::Outcome outcome;
    if (ev.test_outcome(outcome)) return outcome == FieldTest::kTrue;
  }
  return with_result(program_, ctx, [](const Value& r) {
    if (r.type != Type::kLogical)
      raise(kOperandMismatch, {}, "a condition must be logical, not " + std::string(1, static_cast<char>(r.type)));
    return !r.null && r.logical;
  });
}

const std::string& Expression::text() const {
  static const std::string kEmpty;
  return program_ ? program_->text : kEmpty;
}

char type_of(std::string_view text, Context& ctx) {
  try {
    Value v = Expression::compile(text, ctx.settings).evaluate(ctx);
    return static_cast<char>(v.type);
  } catch (const ExprError&) {
    return 'U';
  }
}

}  // namespace zarn::expr
