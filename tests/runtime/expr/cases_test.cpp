// Runs the data lines of cases.txt: `expression => expected`, with `set` lines changing the
// settings for the lines after them. Expected values are written as
//   "text"   12.5   .T.   .F.   {^2024-03-01}   {^2024-03-01 10:20:30}   {}   .NULL.
//   error 107               (the number alone)
//   error 12: Variable 'NIC' is not found.     (number and the beginning of the message)
// Texts are UTF-8 in the file and code page 1250 inside the run time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/expr/expression.h"
#include "tests/runtime/expr/fixture.h"

namespace zarn::expr::testing {
namespace {

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::string show(const Value& v) {
  if (v.null) return ".NULL.";
  char buf[64];
  switch (v.type) {
    case Type::kCharacter: return "\"" + from_1250(v.text) + "\"";
    case Type::kNumeric:
      std::snprintf(buf, sizeof buf, "%.15g", v.number == 0 ? 0.0 : v.number);
      return buf;
    case Type::kLogical: return v.logical ? ".T." : ".F.";
    case Type::kDate: {
      if (v.stamp == 0) return "{}";
      CivilDate c = civil_from_julian(v.stamp);
      std::snprintf(buf, sizeof buf, "{^%04d-%02d-%02d}", c.year, c.month, c.day);
      return buf;
    }
    case Type::kDateTime: {
      if (v.stamp == 0) return "{:}";
      CivilDate c = civil_from_julian(v.stamp / kMsPerDay);
      int64_t s = v.stamp % kMsPerDay / 1000;
      std::snprintf(buf, sizeof buf, "{^%04d-%02d-%02d %02d:%02d:%02d}", c.year, c.month, c.day,
                    static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
      return buf;
    }
  }
  return "?";
}

// The session every line runs in: two tables, a few variables, two registered functions and
// a fixed clock (2024-03-01 10:20:30).
struct Session {
  MemTable faktury, odb;
  Areas areas;
  VariableRegistry vars;
  FunctionRegistry funcs;
  Context ctx;

  Session() {
    faktury.names = {"CISLO", "SUMA", "DATUM", "ZAPL", "POZN", "CAS", "NIC"};
    faktury.rows = {
        {Value::character("2024001   "), Value::numeric(1234.5), Value::date(jd(2024, 3, 1)), Value::boolean(true),
         Value::character(to_1250("Žilina    ")), Value::datetime(jd(2024, 3, 1) * kMsPerDay + 37230000),
         Value::null_of(Type::kNumeric)},
    };
    faktury.deleted_flags = {true};
    odb.names = {"NAZOV"};
    odb.rows = {{Value::character("Odberatel")}};
    odb.deleted_flags = {false};
    areas.list = {{"FAKTURY", &faktury}, {"ODB", &odb}};
    areas.selected = &faktury;

    vars.set("x", Value::numeric(5));
    vars.set("meno", Value::character(to_1250("Ján")));
    vars.set("suma", Value::numeric(-1));  // hidden by the field of the same name
    vars.set("prazdny", Value::character(""));
    vars.declare_array("pole", 3);
    vars.element("pole", 2) = Value::character("dva");
    vars.declare_array("mat", 2, 3);
    vars.element("mat", 2, 3) = Value::numeric(23);
    funcs.add("csx", 1, 1, [](Context&, std::span<const Value> a, Value& out) { out.set_text("<" + a[0].text + ">"); });
    funcs.add("dvakrat", 1, 1, [](Context&, std::span<const Value> a, Value& out) { out.set_number(a[0].number * 2); });

    ctx.areas = &areas;
    ctx.variables = &vars;
    ctx.functions = &funcs;
    ctx.clock = [] { return jd(2024, 3, 1) * kMsPerDay + (10 * 3600 + 20 * 60 + 30) * 1000LL; };
    reset_settings();
  }

  void reset_settings() {
    ctx.settings = Settings{};
    ctx.settings.year_window = 1936;
  }

  // `set exact on|off`, `set century on|off`, `set point X`, `set separator X`,
  // `set window YYYY`, `set hours 12|24`, `set default`.
  bool apply(const std::string& line) {
    std::istringstream in(line.substr(4));
    std::string what, value;
    in >> what >> value;
    Settings& s = ctx.settings;
    if (what == "exact") s.exact = value == "on";
    else if (what == "century") s.century = value == "on";
    else if (what == "point") s.point = value[0];
    else if (what == "separator") s.separator = value == "blank" ? ' ' : value[0];
    else if (what == "window") s.year_window = std::stoi(value);
    else if (what == "hours") s.hours24 = value == "24";
    else if (what == "default") reset_settings();
    else return false;
    return true;
  }
};

std::string run(Session& s, const std::string& expr) {
  try {
    Expression e = Expression::compile(to_1250(expr), s.ctx.settings);
    return show(e.evaluate(s.ctx));
  } catch (const ExprError& err) {
    return "error " + std::to_string(err.number()) + ": " + from_1250(err.text());
  }
}

bool matches(const std::string& got, const std::string& want) {
  if (want.rfind("error ", 0) != 0) return got == want;
  std::string prefix = want.find(':') == std::string::npos ? want + ":" : want;
  return got.rfind(prefix, 0) == 0;
}

TEST(ExpressionCases, EveryLineOfTheCaseFileGivesItsValue) {
  std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/tests/runtime/expr/cases.txt");
  ASSERT_TRUE(in) << "cases.txt not found";
  Session s;
  std::string line;
  int number = 0, cases = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (t.rfind("set ", 0) == 0) {
      EXPECT_TRUE(s.apply(t)) << "line " << number << ": unknown setting " << t;
      continue;
    }
    size_t arrow = t.rfind(" => ");
    ASSERT_NE(arrow, std::string::npos) << "line " << number << " has no ' => '";
    std::string expr = trim(t.substr(0, arrow)), want = trim(t.substr(arrow + 4));
    std::string got = run(s, expr);
    EXPECT_TRUE(matches(got, want)) << "line " << number << ": " << expr << "\n  want " << want << "\n  got  " << got;
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

}  // namespace
}  // namespace zarn::expr::testing
