// Comparisons of a field with a constant run on the stored bytes give what reading the field
// and comparing the values gives: every condition of the table below, over records holding
// edge values (stored texts of other writers, blanks, invalid dates, NaN), under both exact
// settings, against the same table read through a source that offers no field tests.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/table_source.h"
#include "tests/runtime/expr/fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/values_only_source.h"

namespace zarn::expr::testing {
namespace {

namespace dbf = runtime::dbf;

std::string le(uint64_t v, int bytes) {
  std::string out(static_cast<size_t>(bytes), '\0');
  for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return out;
}
std::string dbl(double d) { return le(std::bit_cast<uint64_t>(d), 8); }

// Stored bytes of each field; record r holds entry r % size of each column.
const std::vector<std::pair<const char*, std::vector<std::string>>> kColumns = {
    {"MENO", {"ab    ", "abc   ", "      ", "AB    ", "\xBE" "a    ", "ab\x01   ", "a     "}},
    {"SUMA", {"    5.00", "   -5.00", "   -0.00", "        ", "5.00    ", "     5.1", "********", "    5000",
              "99999.99", "-9999.99", "   0.005", "   +5.00", "    .50 ", "0.10    ", "    0.10", "  - 5.00", "    5.01", "    4.99"}},
    {"CISLO", {"  5", " -5", "   ", "999", "-99", "5  ", "0.5", "  0", "  4", "  6"}},
    {"VELKE", {"   123456789012.34", "                  ", "  -123456789012.35", "    99999999999999"}},
    {"DATUM", {"20240229", "20240230", "        ", "00000000", "2024022x", "99991231", "00010101"}},
    {"PLATI", {"T", "F", "?", " ", "y", "n", "X"}},
    {"POCET", {le(5, 4), le(uint32_t(-5), 4), le(0, 4), le(0x80000000u, 4)}},
    {"PODIEL", {dbl(5.0), dbl(std::numeric_limits<double>::quiet_NaN()), dbl(-0.0),
                dbl(std::numeric_limits<double>::infinity()), dbl(0.1)}},
};

const char* kConditions[] = {
    "meno = 'ab'", "meno == 'ab'", "meno = 'ab    '", "meno == 'ab    '", "'ab' = meno", "'ab    ' == meno",
    "meno <> 'ab'", "meno < 'abc'", "meno >= 'AB'", "'abc' > meno", "meno = ''", "'' = meno", "meno <= 'a'",
    "meno > 'ab     x'",
    "suma > 5", "suma = 5", "suma = -5", "suma = 0", "suma < 0", "5 < suma", "5 >= suma", "suma <> 0.1",
    "suma = 0.1", "suma = 0.005", "suma >= 99999.99", "suma > -1e300", "suma = 5000", "suma <= 5000.000001",
    "suma == 5", "suma <= 5", "suma >= 5", "suma < 5", "5 > suma", "0.1 = suma", "suma < 1e-300", "suma > 4.999999999999999",
    "cislo = 5", "cislo <= 5", "cislo >= 6", "cislo > -5", "cislo < 0.5", "cislo = 0", "999 <= cislo",
    "velke > 123456789012", "velke = 0", "velke < -123456789012.34",
    "datum = {^2024-02-29}", "datum > {^2024-01-01}", "datum = {}", "datum < {^2024-03-01}",
    "{^2024-03-01} > datum", "datum <> {}", "datum >= {^0001-01-01}",
    "plati", "plati = .T.", "plati <> .F.", ".T. = plati", "plati < .T.", ".F. >= plati", "plati == .F.",
    "pocet = 5", "pocet < 0", "pocet > -2147483648", "5 = pocet",
    "podiel > 1", "podiel <> 5", "podiel = 0", "podiel = 0.1", "podiel < 1e308", "podiel <> podiel",
    "suma > 5 .AND. plati", "plati .OR. suma < 0", "plati .AND. datum = {}", "meno = 'a' .OR. cislo = 5",
    "(suma > 0 .OR. plati) .AND. (datum > {^2024-01-01} .OR. meno == 'ab    ')", "!plati .AND. suma > 0",
    "suma > 'x'", "meno = 5", "plati = 1", "datum > 5", "suma > 5 .AND. meno", "meno .OR. plati",
    "plati .AND. nikde = 1",
};

struct Outcome {
  std::string text;  // the result shown, or the error number
  bool operator==(const Outcome&) const = default;
};

template <typename Run>
Outcome outcome_of(Run run) {
  try {
    return {run()};
  } catch (const ExprError& e) {
    return {"error " + std::to_string(e.number())};
  }
}

std::string shown(const Value& v) {
  if (v.type != Type::kLogical) return "type " + std::string(1, static_cast<char>(v.type));
  return v.null ? ".NULL." : v.logical ? ".T." : ".F.";
}

TEST(FieldTests, AgreeWithComparingTheValues) {
  TempDir dir;
  const std::string path = dir.file("HRANY.DBF");
  auto table = dbf::Table::create(path, {{"MENO", 'C', 6}, {"SUMA", 'N', 8, 2}, {"CISLO", 'N', 3, 0},
                                         {"VELKE", 'N', 18, 2}, {"DATUM", 'D'}, {"PLATI", 'L'},
                                         {"POCET", 'I'}, {"PODIEL", 'B', 0, 2}});
  size_t records = 0;
  for (const auto& column : kColumns) records = std::max(records, column.second.size());
  for (size_t r = 0; r < records; ++r) {
    table->append_blank();
    for (const auto& [name, values] : kColumns)
      table->replace_raw(table->field_index(name), values[r % values.size()]);
  }

  TableSource typed(*table);
  ValuesOnlySource general(typed);
  // Every type of the table has a test here, so the table below compares two paths.
  const std::pair<const char*, Value> offered[] = {
      {"MENO", Value::character("ab")}, {"SUMA", Value::numeric(5)},  {"VELKE", Value::numeric(5)},
      {"DATUM", Value::date(2460000)},  {"PLATI", Value::boolean(true)}, {"POCET", Value::numeric(5)},
      {"PODIEL", Value::numeric(5)}};
  for (const auto& [name, constant] : offered)
    EXPECT_NE(typed.field_test(typed.field_slot(name), Relation::kLess, constant, false), nullptr) << name;

  SingleArea typed_area(typed, "hrany"), general_area(general, "hrany");
  for (bool exact : {false, true}) {
    Context with_tests, with_values;
    with_tests.areas = &typed_area;
    with_values.areas = &general_area;
    with_tests.settings.exact = with_values.settings.exact = exact;
    for (const char* text : kConditions) {
      SCOPED_TRACE(std::string(text) + (exact ? " (exact)" : ""));
      Expression a = Expression::compile(text), b = Expression::compile(text);
      for (uint32_t r = 1; r <= records; ++r) {
        table->go_to(r);
        auto as_test = [&](const Expression& e, Context& c) { return std::string(e.test(c) ? "T" : "F"); };
        auto as_value = [&](const Expression& e, Context& c) { return shown(e.evaluate(c)); };
        EXPECT_EQ(outcome_of([&] { return as_test(a, with_tests); }),
                  outcome_of([&] { return as_test(b, with_values); })) << "record " << r;
        EXPECT_EQ(outcome_of([&] { return as_value(a, with_tests); }),
                  outcome_of([&] { return as_value(b, with_values); })) << "record " << r;
      }
    }
  }
}

// A source made where another was, over another table, is not taken for it: the tests bound
// to the first are made again for the second.
TEST(FieldTests, ASourceInThePlaceOfAnotherReadsItsOwnTable) {
  TempDir dir;
  auto first = dbf::Table::create(dir.file("A.DBF"), {{"SUMA", 'N', 8, 2}, {"PLATI", 'L'}});
  first->append({dbf::Value::number(10), dbf::Value::logical(true)});
  auto second = dbf::Table::create(dir.file("B.DBF"), {{"SUMA", 'N', 8, 2}, {"PLATI", 'L'}});
  second->append({dbf::Value::number(1), dbf::Value::logical(true)});
  Expression e = Expression::compile("suma > 5 .AND. plati");
  std::optional<TableSource> source;
  for (auto [table, expected] : {std::pair{first.get(), true}, std::pair{second.get(), false}}) {
    source.emplace(*table);
    SingleArea area(*source, "t");
    Context ctx;
    ctx.areas = &area;
    table->go_top();
    EXPECT_EQ(e.test(ctx), expected) << table->path();
  }
}

}  // namespace
}  // namespace zarn::expr::testing
