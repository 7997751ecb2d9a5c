#include "qrtool/document/field_checks.h"

#include <cstring>

#include "qrtool/base/error_state.h"

namespace {

constexpr const char* kCannotBeNull = " cannot be NULL. ";
constexpr const char* kInvalid = " is invalid. ";

int invalid(const char* name, const char* text) {
  return set_error(ERROR_INVALID_VALUE, name, text);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit_or_capital(char c) { return is_digit(c) || is_capital(c); }

int check_three_capitals(const char* name, const char* value, const char* text) {
  if (!value) return invalid(name, kCannotBeNull);
  if (std::strlen(value) != 3 || !is_capital(value[0]) || !is_capital(value[1]) ||
      !is_capital(value[2]))
    return invalid(name, text);
  return 0;
}

}  // namespace

int check_required(const char* name, const void* value) {
  return value ? 0 : invalid(name, kCannotBeNull);
}

int check_not_blank(const char* name, const char* value) {
  if (!value) return invalid(name, kCannotBeNull);
  for (const char* c = value; *c; ++c) {
    if (!std::strchr("\t\n\r ", *c)) return 0;
  }
  return invalid(name, " cannot be empty. ");
}

int check_date(const char* name, const char* value) {
  if (!value) return invalid(name, kCannotBeNull);
  if (std::strlen(value) != 10) return invalid(name, " is invalid date format. ");
  for (int i = 0; i < 10; ++i) {
    const bool ok = (i == 4 || i == 7) ? value[i] == '-' : is_digit(value[i]);
    if (!ok) return invalid(name, " is invalid date format. ");
  }
  // Textual on purpose: any day 01 to 31 passes in every month from 01 to 12.
  const char* month_day = value + 5;
  if (std::strcmp(month_day, "01-01") < 0 || std::strcmp(month_day, "12-31") > 0)
    return set_error(ERROR_XML, name, " is invalid date format. Day or month is out of range. ");
  return 0;
}

int check_country_code(const char* name, const char* value) {
  return check_three_capitals(name, value, " is invalid country code. ");
}

int check_currency_code(const char* name, const char* value) {
  return check_three_capitals(name, value, " is invalid currency code. ");
}

int check_rate(const char* name, const double* value) {
  if (!value) return invalid(name, kCannotBeNull);
  // Written so that NaN fails too.
  if (!(*value >= 0 && *value <= 1))
    return invalid(name, " is invalid, value must be between 0 and 1 inclusive. ");
  return 0;
}

int check_period_pair(const char* from, const char* to) {
  if (!from) return to ? invalid("PeriodFromDate", kCannotBeNull) : 0;
  if (int status = check_date("PeriodFromDate", from)) return status;
  if (!to) return invalid("PeriodToDate", kCannotBeNull);
  if (int status = check_date("PeriodToDate", to)) return status;
  // YYYY-MM-DD texts order like the dates they name.
  if (std::strcmp(from, to) > 0)
    return set_error_message(ERROR_INVALID_VALUE, "PeriodFromDate is after PeriodToDate. ");
  return 0;
}

int check_list(const char* name, const PointerList* list) {
  if (!list) return invalid(name, kCannotBeNull);
  if (list->count == 0) return invalid(name, " list cannot be empty. ");
  for (unsigned i = 0; i < list->count; ++i) {
    if (!list->items[i]) return invalid(name, " list cannot contain NULL value. ");
  }
  return 0;
}

int check_choice(const ChoiceField* fields, size_t count) {
  bool seen = false;
  for (size_t i = 0; i < count; ++i) {
    if (!fields[i].value) continue;
    if (seen) return invalid(fields[i].name, " conflicts with another field value. ");
    seen = true;
  }
  if (!seen && count > 0)
    return invalid(fields[0].name, " or the other(s) choice field(s) cannot be NULL. ");
  return 0;
}

int check_non_negative_integer(const char* name, const int32_t* value) {
  if (!value) return invalid(name, kCannotBeNull);
  return *value >= 0 ? 0 : invalid(name, " cannot be negative. ");
}

int check_non_negative_decimal(const char* name, const double* value) {
  if (!value) return invalid(name, kCannotBeNull);
  return *value >= 0 ? 0 : invalid(name, " cannot be negative. ");
}

int check_set(const char* name, const int32_t* mask, int names) {
  if (!mask) return invalid(name, kCannotBeNull);
  const uint32_t known = names >= 32 ? ~0u : (1u << names) - 1;
  if (static_cast<uint32_t>(*mask) & ~known) return invalid(name, " contains invalid values. ");
  return 0;
}

int check_absent(const char* name, const void* value, const char* text) {
  return value ? invalid(name, text) : 0;
}

int check_digits(const char* name, const char* value, size_t max_length) {
  if (!value) return invalid(name, kCannotBeNull);
  size_t i = 0;
  for (; i < max_length && value[i]; ++i) {
    if (!is_digit(value[i])) return invalid(name, " is invalid. Can contain only digits. ");
  }
  if (value[i]) return invalid(name, " is too long. ");
  return 0;
}

int check_range(const char* name, const int32_t* value, int32_t low, int32_t high) {
  if (value && (*value < low || *value > high)) return invalid(name, " is out of range. ");
  return 0;
}

int check_iban(const char* name, const char* value) {
  if (!value) return invalid(name, kCannotBeNull);
  for (size_t i = 0; i < 34 && value[i]; ++i) {
    const char c = value[i];
    const bool ok = i < 2 ? is_capital(c) : i < 4 ? is_digit(c) : is_digit_or_capital(c);
    if (!ok) return invalid(name, kInvalid);
  }
  return 0;
}

int check_bic(const char* name, const char* value) {
  if (!value) return invalid(name, kCannotBeNull);
  const size_t length = std::strlen(value);
  if (length != 8 && length != 11) return invalid(name, kInvalid);
  for (size_t i = 0; i < length; ++i) {
    const bool ok = i < 6 ? is_capital(value[i]) : is_digit_or_capital(value[i]);
    if (!ok) return invalid(name, kInvalid);
  }
  return 0;
}
