// The records of the table benchmarks: ten values computed from the record number, the
// fields they go into, and how a caller hands them to the run time's append.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "runtime/dbf/table.h"

namespace bench_rows {

using runtime::dbf::Value;

inline std::vector<runtime::dbf::FieldSpec> bench_fields() {
  return {{"ID", 'N', 8, 0},    {"MENO", 'C', 30, 0}, {"MESTO", 'C', 20, 0}, {"SUMA", 'N', 12, 2},
          {"DATUM", 'D', 0, 0}, {"PLATI", 'L', 0, 0}, {"KOD", 'C', 8, 0},    {"POCET", 'N', 5, 0},
          {"POZN", 'C', 40, 0}, {"KURZ", 'N', 10, 4}};
}

// The same ten values for both engines, computed from the record number.
struct Row {
  long id;
  char meno[31];
  char mesto[21];
  double suma;
  int year, month, day;
  bool plati;
  char kod[9];
  long pocet;
  char pozn[41];
  double kurz;
};

// "prefix" and the number, without printf: making the rows must cost little beside appending them.
inline void put_text(char* out, size_t size, const char* prefix, long n, int min_digits = 0) {
  size_t length = std::strlen(prefix);
  std::memcpy(out, prefix, length);
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  for (long pad = min_digits - (end - digits); pad > 0 && length + 1 < size; --pad) out[length++] = '0';
  size_t count = std::min<size_t>(size_t(end - digits), size - 1 - length);
  std::memcpy(out + length, digits, count);
  out[length + count] = '\0';
}

inline Row make_row(long i) {
  Row r;
  r.id = i;
  put_text(r.meno, sizeof r.meno, "Zakaznik ", i);
  put_text(r.mesto, sizeof r.mesto, "Mesto ", i % 97);
  r.suma = double((i * 7919) % 1000000) / 100.0;
  r.year = 2000 + int(i % 25);
  r.month = 1 + int(i % 12);
  r.day = 1 + int(i % 28);
  r.plati = i % 3 != 0;
  put_text(r.kod, sizeof r.kod, "K", i % 1000000, 6);
  r.pocet = i % 10000;
  put_text(r.pozn, sizeof r.pozn, "poznamka k zaznamu ", i);
  r.kurz = 1.0 + double(i % 10000) / 10000.0;
  return r;
}

// What a caller of the run time's append does with its data: the record's values, set in a
// vector it keeps.
inline void set_values(std::vector<Value>& values, const Row& r) {
  values[0] = Value::number(double(r.id));
  values[1] = Value::text(r.meno);
  values[2] = Value::text(r.mesto);
  values[3] = Value::number(r.suma);
  values[4] = Value::date(runtime::dbf::julian_day(r.year, r.month, r.day));
  values[5] = Value::logical(r.plati);
  values[6] = Value::text(r.kod);
  values[7] = Value::number(double(r.pocet));
  values[8] = Value::text(r.pozn);
  values[9] = Value::number(r.kurz);
}

}  // namespace bench_rows
