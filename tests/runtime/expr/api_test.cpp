// The API around the language: binding of names, re-entrant evaluation, registries, command
// texts, and the allocation-free hot path of conditions.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <new>
#include <optional>

#include "runtime/expr/command.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/program.h"
#include "runtime/expr/text.h"
#include "tests/runtime/expr/fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replaced operators pair malloc with free; GCC 12 takes the free inside the replaced
// operator delete for a mismatch with operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace zarn::expr::testing {
namespace {

MemTable invoices(int rows) {
  MemTable t;
  t.names = {"CENA", "MNOZ", "NAZOV"};
  for (int i = 0; i < rows; ++i) {
    t.rows.push_back({Value::numeric(i * 10.0), Value::numeric(i % 7), Value::character("tovar c. " + std::to_string(i))});
    t.deleted_flags.push_back(i % 2 == 0);
  }
  return t;
}

int count(const Expression& e, MemTable& t, Context& ctx) {
  int n = 0;
  for (t.pos = 0; t.pos < t.rows.size(); ++t.pos) n += e.test(ctx) ? 1 : 0;
  return n;
}

TEST(Binding, ConditionIsCompiledOnceAndRunsPerRecord) {
  MemTable t = invoices(100);
  SingleArea area(t, "tovar");
  Context ctx;
  ctx.areas = &area;
  Expression e = Expression::compile("cena > 500 .AND. mnoz < 3 .AND. !DELETED()");
  int expected = 0;
  for (int i = 0; i < 100; ++i) expected += (i * 10 > 500 && i % 7 < 3 && i % 2 != 0) ? 1 : 0;
  EXPECT_EQ(count(e, t, ctx), expected);
  t.pos = 99;
  EXPECT_TRUE(Expression::compile("tovar.cena = 990 .AND. tovar->mnoz = 99 % 7").test(ctx));
}

TEST(Binding, NamesFollowTheTableWhenItsLayoutChanges) {
  // A name bound to a slot must not keep reading that slot once another table is in the area.
  MemTable t = invoices(1);
  t.pos = 0;
  Areas areas;
  areas.selected = &t;
  VariableRegistry vars;
  vars.set("nazov", Value::character("premenna"));
  Context ctx;
  ctx.areas = &areas;
  ctx.variables = &vars;
  Expression e = Expression::compile("nazov");
  EXPECT_EQ(e.evaluate(ctx).text, "tovar c. 0");
  t.names = {"NAZOV", "CENA", "MNOZ"};
  t.rows[0] = {Value::character("prvy"), Value::numeric(1), Value::numeric(2)};
  t.layout_changed();
  EXPECT_EQ(e.evaluate(ctx).text, "prvy");
  areas.selected = nullptr;  // no table: the memory variable
  EXPECT_EQ(e.evaluate(ctx).text, "premenna");
  vars.release("nazov");
  try {
    e.evaluate(ctx);
    FAIL() << "a released variable must be undefined";
  } catch (const ExprError& err) {
    EXPECT_EQ(err.number(), kVariableNotFound);
    EXPECT_EQ(err.name(), "NAZOV");  // the error handler reads the name
  }
  vars.set("NAZOV", Value::numeric(3));
  EXPECT_EQ(e.evaluate(ctx).number, 3);
}

TEST(Binding, ANewRegistryAtTheAddressOfAGoneOneIsNotTakenForIt) {
  // The same steps on two registries made one after the other in the same storage: a binding
  // kept from the first must not read its freed variables.
  std::optional<VariableRegistry> vars;
  Context ctx;
  Expression e = Expression::compile("suma");
  vars.emplace();
  vars->set("suma", Value::numeric(1));
  ctx.variables = &*vars;
  EXPECT_EQ(e.evaluate(ctx).number, 1);
  vars.reset();
  vars.emplace();
  vars->set("suma", Value::numeric(2));
  EXPECT_EQ(e.evaluate(ctx).number, 2);
}

TEST(Reentrancy, RegisteredFunctionEvaluatesWhileAnotherEvaluationRuns) {
  // An index key evaluated inside a filter inside a module's callback: the inner evaluations
  // use the same context and even the same compiled expression.
  MemTable t = invoices(10);
  SingleArea area(t, "tovar");
  FunctionRegistry funcs;
  VariableRegistry vars;
  Context ctx;
  ctx.areas = &area;
  ctx.functions = &funcs;
  ctx.variables = &vars;
  Expression key = Expression::compile("STR(cena, 6) + UPPER(nazov)");
  funcs.add("kluc", 0, 0, [&key](Context& c, std::span<const Value>, Value& out) { out = key.evaluate(c); });
  Expression self = Expression::compile("IIF(hlbka > 0, hlbka + vnor(), 0)");
  funcs.add("vnor", 0, 0, [&self, &vars](Context& c, std::span<const Value>, Value& out) {
    vars.set("hlbka", Value::numeric(vars.find("hlbka")->value.number - 1));
    out = self.evaluate(c);
  });
  t.pos = 3;
  Expression outer = Expression::compile("LEFT(kluc(), 6) + '|' + kluc() + '|' + nazov");
  EXPECT_EQ(outer.evaluate(ctx).text, "    30|    30TOVAR C. 3|tovar c. 3");
  vars.set("hlbka", Value::numeric(4));
  EXPECT_EQ(self.evaluate(ctx).number, 4 + 3 + 2 + 1);
}

TEST(Reentrancy, ErrorInsideARegisteredFunctionLeavesTheExpressionUsable) {
  FunctionRegistry funcs;
  Context ctx;
  ctx.functions = &funcs;
  bool fail = true;
  funcs.add("skus", 1, 1, [&fail](Context& c, std::span<const Value> a, Value& out) {
    if (fail) Expression::compile("1 + 'a'").evaluate(c);
    out = a[0];
  });
  Expression e = Expression::compile("skus(2) * 3");
  try {
    e.evaluate(ctx);
    FAIL();
  } catch (const ExprError& err) {
    EXPECT_EQ(err.number(), kOperandMismatch);
  }
  fail = false;
  EXPECT_EQ(e.evaluate(ctx).number, 6);
}

TEST(HotPath, NumericAndLogicalConditionsAllocateNothing) {
  MemTable t = invoices(1000);
  SingleArea area(t, "tovar");
  VariableRegistry vars;
  vars.set("hranica", Value::numeric(100));
  Context ctx;
  ctx.areas = &area;
  ctx.variables = &vars;
  Expression e = Expression::compile("(cena * 1.2 > m.hranica .OR. mnoz = 0) .AND. !DELETED() .AND. RECNO() > 1");
  count(e, t, ctx);  // warms the registers
  long before = g_allocations.load();
  int n = count(e, t, ctx);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(n, 0);
}

TEST(Compile, SyntaxArityAndNestingErrorsComeAtCompileTime) {
  struct Case {
    const char* text;
    int number;
  };
  std::vector<Case> cases = {{"", kSyntaxError}, {"   ", kSyntaxError}, {"SUBSTR('a')", kInvalidArgument},
                             {"UPPER('a', 'b')", kInvalidArgument}, {"a +* b", kSyntaxError},
                             {"{^2024-13-01}", kInvalidDate}};
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  const std::string nots = std::string(100000, '!') + ".T.";
  const std::string minus = std::string(100000, '-') + "1";
  cases.push_back({deep.c_str(), kSyntaxError});
  cases.push_back({nots.c_str(), kSyntaxError});
  cases.push_back({minus.c_str(), kSyntaxError});
  std::string long_sum = "1";
  for (int i = 0; i < 100000; ++i) long_sum += "+1";
  cases.push_back({long_sum.c_str(), kSyntaxError});
  for (const Case& c : cases) {
    try {
      Expression::compile(c.text);
      ADD_FAILURE() << std::string(c.text).substr(0, 20) << " compiled";
    } catch (const ExprError& err) {
      EXPECT_EQ(err.number(), c.number) << std::string(c.text).substr(0, 20) << ": " << err.what();
    }
  }
  try {
    Expression::compile("1 + (2 *");
  } catch (const ExprError& err) {
    EXPECT_STREQ(err.what(), "error 10: Syntax error. (at the end of \"1 + (2 *\")");
  }
}

TEST(Compile, EveryBuiltinIsFoundByItsNameAndItsUnambiguousShortForms) {
  std::string previous;
  for (const Builtin& b : builtins()) {
    std::string name = b.name;
    EXPECT_LT(previous, name) << "the table is sorted without repeats";
    previous = name;
    EXPECT_LE(b.min_args, b.max_args) << name;
    EXPECT_EQ(find_builtin(name), &b) << name;
    for (size_t len = 4; len < name.size(); ++len) {
      const Builtin* hit = find_builtin(name.substr(0, len));
      // A short form names this function, or nothing when another one begins the same way
      // (or is spelled exactly so, as DATE before DATETIME).
      if (hit != nullptr) {
        EXPECT_EQ(std::string(hit->name).rfind(name.substr(0, len), 0), 0u) << name;
      }
      if (hit != &b) {
        int others = 0;
        for (const Builtin& o : builtins()) others += std::string(o.name).rfind(name.substr(0, len), 0) == 0 ? 1 : 0;
        EXPECT_GT(others, 1) << name.substr(0, len) << " should find " << name;
      }
    }
  }
  EXPECT_EQ(find_builtin("SUB"), nullptr);  // three letters are never a short form
}

TEST(Compile, NonStrictDateLiteralsFollowTheSettingsOfCompilation) {
  Settings s;
  s.year_window = 1950;
  Context ctx;
  EXPECT_EQ(Expression::compile("{01.02.49}", s).evaluate(ctx).stamp, jd(2049, 2, 1));
  s.year_window = 1900;
  EXPECT_EQ(Expression::compile("{01.02.49}", s).evaluate(ctx).stamp, jd(1949, 2, 1));
}

char32_t decode_utf8(const std::string& s) {
  auto u = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  if (s.size() == 1) return u(0);
  if (s.size() == 2) return (u(0) & 0x1F) << 6 | (u(1) & 0x3F);
  return (u(0) & 0x0F) << 12 | (u(1) & 0x3F) << 6 | (u(2) & 0x3F);
}

std::string encode_utf8(char32_t c) {
  std::string r;
  if (c < 0x80) {
    r += static_cast<char>(c);
  } else if (c < 0x800) {
    r += static_cast<char>(0xC0 | (c >> 6));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    r += static_cast<char>(0xE0 | (c >> 12));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  }
  return r;
}

TEST(Text, UpperAndLowerAgreeWithTheC_LibraryOnEveryByteOf1250) {
  // The oracle: iconv to Unicode, the C library's case mapping, iconv back.
  locale_t loc = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
  ASSERT_NE(loc, nullptr);
  int letters = 0;
  for (int b = 0x20; b < 256; ++b) {
    if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98) continue;  // unassigned
    std::string one(1, static_cast<char>(b));
    char32_t w = decode_utf8(from_1250(one));
    auto back = [&](wint_t u) -> std::string {
      try {
        std::string r = to_1250(encode_utf8(static_cast<char32_t>(u)));
        return r.size() == 1 ? r : one;
      } catch (...) {
        return one;  // no partner in 1250
      }
    };
    std::string up = back(towupper_l(static_cast<wint_t>(w), loc));
    std::string low = back(towlower_l(static_cast<wint_t>(w), loc));
    EXPECT_EQ(upper_1250(one), up) << "byte " << b;
    EXPECT_EQ(lower_1250(one), low) << "byte " << b;
    letters += up != low ? 1 : 0;
  }
  freelocale(loc);
  EXPECT_GT(letters, 100);
}

// ---- command texts

struct CommandSession {
  VariableRegistry vars;
  ProcedureRegistry procs;
  FunctionRegistry funcs;
  Context ctx;
  std::vector<std::string> log;

  CommandSession() {
    ctx.variables = &vars;
    ctx.procedures = &procs;
    ctx.functions = &funcs;
    procs.add("zadrz", [this](Context&, std::span<const Value> a) {
      std::string line = "zadrz";
      for (const Value& v : a) line += " " + (v.type == Type::kNumeric ? std::to_string(static_cast<int>(v.number)) : v.text);
      log.push_back(line);
    });
    funcs.add("oznac", 1, 1, [this](Context&, std::span<const Value> a, Value& out) {
      log.push_back("oznac " + a[0].text);
      out.set_logical(true);
    });
    vars.declare_array("robflt0", 2, 4);
    vars.set("n", Value::numeric(2));
  }
};

TEST(Commands, CallsAndAssignmentsRun) {
  CommandSession s;
  struct Case {
    const char* text;
    const char* effect;  // the log line, or the variable and its value
  } cases[] = {
      {"zadrz()", "zadrz"},
      {"ZADRZ(1, 'a' + 'b')", "zadrz 1 ab"},
      {"DO zadrz", "zadrz"},
      {"do Zadrz with n * 2, 'x'", "zadrz 4 x"},
      {"oznac('r')", "oznac r"},
  };
  for (const Case& c : cases) {
    s.log.clear();
    run_command(c.text, s.ctx);
    ASSERT_EQ(s.log.size(), 1u) << c.text;
    EXPECT_EQ(s.log[0], c.effect) << c.text;
  }
  run_command("robflt_por = n - 1", s.ctx);
  EXPECT_EQ(s.vars.find("ROBFLT_POR")->value.number, 1);
  run_command("m.gridwhen = ''", s.ctx);
  EXPECT_EQ(s.vars.find("gridwhen")->value.type, Type::kCharacter);
  run_command("robflt0(n, 4) = 'E'", s.ctx);
  EXPECT_EQ(s.vars.element("robflt0", 2, 4).text, "E");
  run_command("STORE n + 1 TO a, m.b", s.ctx);
  EXPECT_EQ(s.vars.find("a")->value.number, 3);
  EXPECT_EQ(s.vars.find("b")->value.number, 3);
  run_command("STORE n * 10 TO robflt0(1, n), m.c", s.ctx);
  EXPECT_EQ(s.vars.element("robflt0", 1, 2).number, 20);
  EXPECT_EQ(s.vars.find("c")->value.number, 20);
  run_command("STORE 'x' TO robflt0", s.ctx);  // a whole array is filled
  EXPECT_EQ(s.vars.element("robflt0", 1, 1).text, "x");
  EXPECT_EQ(s.vars.element("robflt0", 2, 4).text, "x");
}

TEST(Commands, NothingElseRuns) {
  CommandSession s;
  struct Case {
    const char* text;
    int number;
  } cases[] = {
      {"DELETE ALL", kUnrecognizedVerb},
      {"RUN rm -rf /", kUnrecognizedVerb},
      {"zadrz() + 1", kUnrecognizedVerb},
      {"zadrz", kUnrecognizedVerb},
      {"'a'", kUnrecognizedVerb},
      {"DO zadrz WITH", kSyntaxError},
      {"DO zadrz NOW", kUnrecognizedVerb},
      {"x = ", kSyntaxError},
      {"x = 1 +", kSyntaxError},
      {"STORE 1 TO", kSyntaxError},
      {"STORE 1 TO a b", kSyntaxError},
      {"STORE 1 TO robflt0()", kSyntaxError},
      {"zadrz(1) = 2", kVariableNotFound},
      {"n() = 2", kSyntaxError},
      {"m.zadrz()", kUnrecognizedVerb},
      {"neznama(1)", kFileNotFound},
      {"DO neznama", kFileNotFound},
      {"robflt0(3, 1) = 1", kInvalidSubscript},
      {"n(1) = 1", kNotAnArray},
      {"oznac()", kInvalidArgument},
  };
  for (const Case& c : cases) {
    try {
      run_command(c.text, s.ctx);
      ADD_FAILURE() << c.text << " ran";
    } catch (const ExprError& err) {
      EXPECT_EQ(err.number(), c.number) << c.text << ": " << err.what();
    }
  }
  EXPECT_TRUE(s.log.empty());
  try {
    run_command("DO neznama", s.ctx);
  } catch (const ExprError& err) {
    EXPECT_EQ(err.name(), "NEZNAMA");
  }
  try {
    run_command("QUIT", s.ctx);
  } catch (const ExprError& err) {
    EXPECT_STREQ(err.what(), "error 16: Unrecognized command verb. (QUIT)");
  }
}

}  // namespace
}  // namespace zarn::expr::testing

namespace zarn::expr::testing {
namespace {

// Random texts from the language's pieces: compiling and evaluating them may fail only with
// the language's errors, never crash or throw anything else (run under the sanitizers too).
TEST(Robustness, RandomTextsGiveOnlyLanguageErrors) {
  static const char* kPieces[] = {
      "(", ")", "[", "]", ",", ".", "->", "+", "-", "*", "/", "%", "^", "**", "=", "==", "<>", "#", "!=", "<",
      ">", "<=", ">=", "$", "!", ".NOT.", ".AND.", ".OR.", ".T.", ".F.", ".NULL.", "1", "0", "2.5", "-1",
      "1e308", "'ab'", "\"\"", "[x]", "{^2024-02-29}", "{}", "{01.13.24}", "m.", "x", "pole", "mat", "nic",
      "UPPER(", "SUBSTR(", "STR(", "TRANSFORM(", "IIF(", "GOMONTH(", "REPLICATE(", "SPACE(", "TYPE(",
      "INLIST(", "MAX(", "CTOD(", "VAL(", "PADC(", "STUFF(", "AT(", "csx(", "'9,999.99'", " ", "'@Z 99'"};
  VariableRegistry vars;
  vars.set("x", Value::numeric(3));
  vars.declare_array("pole", 2);
  vars.declare_array("mat", 2, 2);
  vars.set("nic", Value::null_of(Type::kCharacter));
  FunctionRegistry funcs;
  funcs.add("csx", 1, 1, [](Context&, std::span<const Value> a, Value& out) { out = a[0]; });
  Context ctx;
  ctx.variables = &vars;
  ctx.functions = &funcs;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
  };
  int evaluated = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    int n = 1 + static_cast<int>(next() % 12);
    for (int k = 0; k < n; ++k) text += kPieces[next() % (sizeof kPieces / sizeof *kPieces)];
    try {
      Expression e = Expression::compile(text);
      e.evaluate(ctx);
      ++evaluated;
    } catch (const ExprError& err) {
      EXPECT_GT(err.number(), 0) << text;
    } catch (const std::exception& other) {
      ADD_FAILURE() << text << ": " << other.what();
    }
  }
  EXPECT_GT(evaluated, 100);
}

}  // namespace
}  // namespace zarn::expr::testing
