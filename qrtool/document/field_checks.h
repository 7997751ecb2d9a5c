// The field checks that the document rules are built from. Each takes the name to report and the
// value, records set_error(code, name, text) on failure and returns the code; 0 means it passed.
// All record ERROR_INVALID_VALUE except a date whose month or day is out of range (ERROR_XML).
// A check never changes the value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qrtool/document/pointer_list.h"

int check_required(const char* name, const void* value);
// Present, with a character other than tab, line feed, carriage return and blank.
int check_not_blank(const char* name, const char* value);
// Present and of the form YYYY-MM-DD with MM-DD between 01-01 and 12-31 as text.
int check_date(const char* name, const char* value);
// Present, three capital letters A to Z.
int check_country_code(const char* name, const char* value);
int check_currency_code(const char* name, const char* value);
// Present, 0 <= value <= 1.
int check_rate(const char* name, const double* value);
// PeriodFromDate and PeriodToDate: both absent, or both valid dates with from <= to.
int check_period_pair(const char* from, const char* to);
// Present, with at least one entry and no null entry.
int check_list(const char* name, const PointerList* list);

struct ChoiceField {
  const char* name;
  const void* value;
};
// Exactly one of the fields is present.
int check_choice(const ChoiceField* fields, size_t count);

int check_non_negative_integer(const char* name, const int32_t* value);
int check_non_negative_decimal(const char* name, const double* value);
// Present, and no bit at position names or above set.
int check_set(const char* name, const int32_t* mask, int names);
// Absent; otherwise text is recorded as the detail.
int check_absent(const char* name, const void* value, const char* text);
// Present, at most max_length characters, all digits.
int check_digits(const char* name, const char* value, size_t max_length);
// Absent, or low <= value <= high.
int check_range(const char* name, const int32_t* value, int32_t low, int32_t high);
// Present; two capital letters, two digits, then digits or capital letters (up to the 34th
// character), as far as the text reaches.
int check_iban(const char* name, const char* value);
// Present; 8 or 11 characters: six capital letters, then digits or capital letters.
int check_bic(const char* name, const char* value);
