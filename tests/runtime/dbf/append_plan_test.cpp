// An appended value list is written by the writer its field's type was given when the table
// opened; a record appended blank and then replaced field by field goes through the general
// encoding. Both must leave the same bytes, and refuse the same values with the same error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "tests/support/temp_dir.h"

using runtime::RuntimeError;
using runtime::dbf::CreateOptions;
using runtime::dbf::FieldSpec;
using runtime::dbf::Table;
using runtime::dbf::Value;

namespace {

const std::vector<FieldSpec> kFields = {
    {"MENO", 'C', 6},  {"KOD", 'C', 4, 0, true}, {"ID", 'N', 8},     {"POCET", 'N', 3},
    {"SUMA", 'N', 12, 2}, {"KURZ", 'N', 10, 4}, {"MIERA", 'N', 6, 1}, {"VAHA", 'F', 9, 3},
    {"PRESNE", 'N', 20, 6}, {"DATUM", 'D'},    {"PLATI", 'L'},      {"CAS", 'T'},
    {"KUSY", 'I'},     {"CENA", 'Y'},          {"POZN", 'M'},     {"VELKE", 'N', 20, 2},
    {"POPIS", 'C', 40},
};

Value day(int y, int m, int d) { return Value::date(runtime::dbf::julian_day(y, m, d)); }

// One record a row, one value a field (Null: blank). The rows reach every writer's edges:
// texts longer than the field, whole numbers of every length and sign (negative zero too),
// halves rounded away from zero, numbers given by digits or as currency, the empty date.
std::vector<std::vector<Value>> rows() {
  const Value n = Value::null();
  auto num = [](double d) { return Value::number(d); };
  return {
      {Value::text("Ján"), Value::text("\x01\x02"), num(1), num(0), num(0), num(0), num(0), num(0), num(0),
       day(2024, 2, 29), Value::logical(true), Value::datetime(runtime::dbf::julian_day(2024, 1, 1), 1000),
       num(7), Value::currency(12345), Value::text("poznámka")},
      {Value::text("dlhé meno"), Value::text("KODXY"), num(-1), num(-99), num(-0.005), num(-0.00005),
       num(-0.04), num(-0.0005), num(-1e-7), Value::date(0), Value::logical(false), n, num(-7.5),
       num(-1.23456), n},
      {Value::text(""), n, num(99999999), num(999), num(999999999.99), num(99999.9999), num(9999.9),
       num(99999.999), num(1234567890123.123456), day(1, 1, 1), n, n, n, n, n},
      {n, n, num(-9999999), num(2.5), num(0.005), num(0.00005), num(0.05), num(0.0005), num(-0.0000005),
       day(9999, 12, 31), Value::logical(true), n, num(2147483647), Value::decimal("-0.0001"), n},
      {n, n, num(-0.0), num(-2.5), num(1234.565), num(1.00015), num(-0.0), num(-2.0005), num(1e12),
       Value::datetime(runtime::dbf::julian_day(2000, 6, 15), 5), n, n, num(-2147483648.0), n, n},
      {n, n, Value::decimal("12345678"), Value::decimal("-12.5"), Value::decimal("-12.345"),
       Value::currency(-5), Value::decimal("0.05"), Value::currency(15), Value::decimal("1.5"), n, n, n,
       Value::decimal("17"), Value::decimal("2.0001"), n},
      {n, n, num(12345678.4), num(-98.5), num(0.125), num(0.49999999999999994), num(0.25),
       num(1.0005), num(-123.4567895), n, n, n, n, n, n},
  };
}

// Whole numbers at each count of digits, amounts whose units come near 2^52, where the
// rounding of the fixed places hands over to the general encoding, and texts of each length
// where the copy changes its moves: ID, SUMA, VELKE and POPIS set.
std::vector<std::vector<Value>> digit_rows() {
  std::vector<std::vector<Value>> out;
  const double wholes[] = {9, 10, 99, 100, 999, 1000, 9999, 10000, 99999, 100000, 999999, 1000000,
                           9999999, 10000000, 99999999};
  const double large[] = {45035996273704.95, 45035996273704.96, 45035996273705.0, 45035996273704.5,
                          22517998136852.47, 22517998136852.49, 22517998136852.5,
                          -45035996273704.955, 90071992547409.9, 12345678901234.565, 0.5, 0.015};
  for (size_t i = 0; i < std::size(wholes) || i < std::size(large); ++i) {
    std::vector<Value> row(kFields.size());
    if (i < std::size(wholes)) {
      row[2] = Value::number(i % 2 ? wholes[i] : -std::floor(wholes[i] / 10));
      row[4] = Value::number(wholes[i] + 0.005);
    }
    if (i < std::size(large)) row[15] = Value::number(large[i]);
    const size_t lengths[] = {1, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 40, 41};
    if (i < std::size(lengths)) {
      std::string text;
      for (size_t k = 0; k < lengths[i]; ++k) text += static_cast<char>('a' + (k * 7 + i) % 26);
      row[16] = Value::text(text);
    }
    out.push_back(row);
  }
  return out;
}

// Values each field must refuse: the wrong kind, or a number its width cannot hold.
std::vector<std::pair<int, Value>> refused() {
  return {{0, Value::number(1)},       {1, Value::logical(true)}, {2, Value::text("1")},
          {2, Value::number(1e8)},     {3, Value::number(-100)},  {3, Value::number(999.5)},
          {3, Value::number(1e20)},    {3, Value::number(NAN)},   {3, Value::number(INFINITY)},
          {4, Value::number(1e10)},    {4, Value::number(-1e9)},  {5, Value::number(100000)},
          {5, Value::number(1e300)},   {6, Value::number(-1000)}, {7, Value::number(NAN)},
          {8, Value::number(1e14)},    {9, Value::number(5)},     {9, day(10000, 1, 1)},
          {10, Value::text("T")},      {3, Value::decimal("1234")}, {14, Value::number(1)}};
}

std::string bytes_of(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// The error number of what fails, 0 when nothing does.
template <typename F>
int error_of(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

class AppendPlan : public ::testing::TestWithParam<int> {};

TEST_P(AppendPlan, AppendedValuesHaveTheBytesOfTheGeneralEncoding) {
  TempDir dir;
  const std::string planned = dir.file("PLAN.DBF"), general = dir.file("GENERAL.DBF");
  CreateOptions options;
  options.code_page = GetParam();
  {
    auto a = Table::create(planned, kFields, options);
    auto b = Table::create(general, kFields, options);
    std::vector<std::vector<Value>> all = rows();
    for (const std::vector<Value>& row : digit_rows()) all.push_back(row);
    for (const std::vector<Value>& row : all) {
      a->append(row);
      b->append_blank();
      for (size_t i = 0; i < row.size(); ++i) b->replace(static_cast<int>(i), row[i]);
    }
    for (const auto& [index, value] : refused()) {
      std::vector<Value> values(kFields.size());
      values[index] = value;
      const int planned_error = error_of([&] { a->append(values); });
      b->append_blank();
      const int general_error = error_of([&] { b->replace(index, value); });
      EXPECT_NE(planned_error, 0) << kFields[index].name;
      EXPECT_EQ(planned_error, general_error) << kFields[index].name;
      if (planned_error == 0) b->replace(index, value);
      else a->append_blank();  // b holds a blank record for the refused value
    }
    a->close();
    b->close();
  }
  const std::string a = bytes_of(planned), b = bytes_of(general);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "byte " << i;
  EXPECT_EQ(bytes_of(dir.file("PLAN.FPT")), bytes_of(dir.file("GENERAL.FPT")));
}

// 1250: texts copied as they come; 852: converted, by the general encoding.
INSTANTIATE_TEST_SUITE_P(CodePages, AppendPlan, ::testing::Values(1250, 852));

}  // namespace
