// Every field check against values at and beyond its bounds, asserting the whole error line.
#include "qrtool/document/field_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/qrtool/document/document_testing.h"

namespace {

struct CheckCase {
  const char* label;
  std::function<int()> check;
  const char* line;  // "" when the check passes
};

void expect_outcomes(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.label);
    const int status = c.check();
    if (c.line[0] == '\0') {
      EXPECT_EQ(status, 0) << take_error_line();
    } else {
      EXPECT_NE(status, 0);
      EXPECT_EQ(status, error_state().code);
      EXPECT_EQ(take_error_line(), c.line);
    }
  }
}

int date(const char* value) { return check_date("D", value); }

TEST(FieldChecks, DateFormAndTextualRange) {
  expect_outcomes({
      {"day 30 in February passes", [] { return date("2024-02-30"); }, ""},
      {"last day of the year", [] { return date("2024-12-31"); }, ""},
      {"first day of the year", [] { return date("2024-01-01"); }, ""},
      {"month 13", [] { return date("2024-13-01"); },
       "ERROR_XML: D is invalid date format. Day or month is out of range. "},
      {"month 00", [] { return date("2024-00-10"); },
       "ERROR_XML: D is invalid date format. Day or month is out of range. "},
      {"day 00", [] { return date("2024-01-00"); },
       "ERROR_XML: D is invalid date format. Day or month is out of range. "},
      {"day 32", [] { return date("2024-12-32"); },
       "ERROR_XML: D is invalid date format. Day or month is out of range. "},
      {"one-digit month", [] { return date("2024-1-05"); },
       "ERROR_INVALID_VALUE: D is invalid date format. "},
      {"slashes", [] { return date("2024/01/05"); },
       "ERROR_INVALID_VALUE: D is invalid date format. "},
      {"time appended", [] { return date("2024-01-05T10:00"); },
       "ERROR_INVALID_VALUE: D is invalid date format. "},
      {"absent", [] { return date(nullptr); }, "ERROR_INVALID_VALUE: D cannot be NULL. "},
  });
}

TEST(FieldChecks, CurrencyAndCountryCodes) {
  expect_outcomes({
      {"EUR", [] { return check_currency_code("CurrencyCode", "EUR"); }, ""},
      {"lower case", [] { return check_currency_code("CurrencyCode", "eur"); },
       "ERROR_INVALID_VALUE: CurrencyCode is invalid currency code. "},
      {"four letters", [] { return check_currency_code("CurrencyCode", "EURO"); },
       "ERROR_INVALID_VALUE: CurrencyCode is invalid currency code. "},
      {"absent", [] { return check_currency_code("CurrencyCode", nullptr); },
       "ERROR_INVALID_VALUE: CurrencyCode cannot be NULL. "},
      {"SVK", [] { return check_country_code("Country", "SVK"); }, ""},
      {"two letters", [] { return check_country_code("Country", "SK"); },
       "ERROR_INVALID_VALUE: Country is invalid country code. "},
      {"accented capital", [] { return check_country_code("Country", "SV\xC3\x9A"); },
       "ERROR_INVALID_VALUE: Country is invalid country code. "},
  });
}

int rate(double value) { return check_rate("ClassifiedTaxCategory", &value); }
const char* const kRateLine =
    "ERROR_INVALID_VALUE: ClassifiedTaxCategory is invalid, value must be between 0 and 1 "
    "inclusive. ";

TEST(FieldChecks, RateAndNonNegativeNumbers) {
  expect_outcomes({
      {"rate 1", [] { return rate(1); }, ""},
      {"rate -0", [] { return rate(-0.0); }, ""},
      {"rate 0.23", [] { return rate(0.23); }, ""},
      {"rate just above 1", [] { return rate(1.0000001); }, kRateLine},
      {"rate in percent", [] { return rate(20); }, kRateLine},
      {"negative rate", [] { return rate(-0.01); }, kRateLine},
      {"NaN rate", [] { return rate(std::nan("")); }, kRateLine},
      {"absent rate", [] { return check_rate("ClassifiedTaxCategory", nullptr); },
       "ERROR_INVALID_VALUE: ClassifiedTaxCategory cannot be NULL. "},
      {"integer 0", [] { int32_t v = 0; return check_non_negative_integer("N", &v); }, ""},
      {"integer -1", [] { int32_t v = -1; return check_non_negative_integer("N", &v); },
       "ERROR_INVALID_VALUE: N cannot be negative. "},
      {"decimal -0", [] { double v = -0.0; return check_non_negative_decimal("M", &v); }, ""},
      {"decimal -0.01", [] { double v = -0.01; return check_non_negative_decimal("M", &v); },
       "ERROR_INVALID_VALUE: M cannot be negative. "},
      {"absent decimal", [] { return check_non_negative_decimal("M", nullptr); },
       "ERROR_INVALID_VALUE: M cannot be NULL. "},
  });
}

TEST(FieldChecks, DigitsScanAtMostTheMaximumThenCheckLength) {
  expect_outcomes({
      {"0308", [] { return check_digits("ConstantSymbol", "0308", 4); }, ""},
      {"308", [] { return check_digits("ConstantSymbol", "308", 4); }, ""},
      {"letter O", [] { return check_digits("ConstantSymbol", "03O8", 4); },
       "ERROR_INVALID_VALUE: ConstantSymbol is invalid. Can contain only digits. "},
      {"one digit too many", [] { return check_digits("ConstantSymbol", "03081", 4); },
       "ERROR_INVALID_VALUE: ConstantSymbol is too long. "},
      {"eleven digits", [] { return check_digits("VariableSymbol", "12345678901", 10); },
       "ERROR_INVALID_VALUE: VariableSymbol is too long. "},
      {"ten digits and a letter", [] { return check_digits("VariableSymbol", "1234567890A", 10); },
       "ERROR_INVALID_VALUE: VariableSymbol is too long. "},
      {"absent", [] { return check_digits("VariableSymbol", nullptr, 10); },
       "ERROR_INVALID_VALUE: VariableSymbol cannot be NULL. "},
  });
}

TEST(FieldChecks, IbanAndBic) {
  expect_outcomes({
      {"Slovak IBAN", [] { return check_iban("IBAN", "SK3111000000002945017385"); }, ""},
      {"country letters only", [] { return check_iban("IBAN", "SK"); }, ""},
      {"34 characters then anything",
       [] { return check_iban("IBAN", "SK31ABCDEFGHIJ0123456789ABCDEFGHIJ-lower"); }, ""},
      {"lower-case country", [] { return check_iban("IBAN", "sk3111000000002945017385"); },
       "ERROR_INVALID_VALUE: IBAN is invalid. "},
      {"letter in check digits", [] { return check_iban("IBAN", "SK3A11000000002945017385"); },
       "ERROR_INVALID_VALUE: IBAN is invalid. "},
      {"blank inside", [] { return check_iban("IBAN", "SK31 1100 0000 0029 4501 7385"); },
       "ERROR_INVALID_VALUE: IBAN is invalid. "},
      {"absent IBAN", [] { return check_iban("IBAN", nullptr); },
       "ERROR_INVALID_VALUE: IBAN cannot be NULL. "},
      {"eight", [] { return check_bic("BIC", "TATRSKBX"); }, ""},
      {"eleven", [] { return check_bic("BIC", "TATRSKBX0A1"); }, ""},
      {"six", [] { return check_bic("BIC", "TATRSK"); }, "ERROR_INVALID_VALUE: BIC is invalid. "},
      {"nine", [] { return check_bic("BIC", "TATRSKBX1"); }, "ERROR_INVALID_VALUE: BIC is invalid. "},
      {"digit in bank code", [] { return check_bic("BIC", "TAT1SKBX"); },
       "ERROR_INVALID_VALUE: BIC is invalid. "},
      {"lower-case branch", [] { return check_bic("BIC", "TATRSKBXabc"); },
       "ERROR_INVALID_VALUE: BIC is invalid. "},
      {"absent BIC", [] { return check_bic("BIC", nullptr); },
       "ERROR_INVALID_VALUE: BIC cannot be NULL. "},
  });
}

int item_choice(const char* name, const char* ean) {
  const ChoiceField fields[] = {{"ItemName", name}, {"ItemEANCode", ean}};
  return check_choice(fields, 2);
}

TEST(FieldChecks, ChoiceAndPeriodPair) {
  expect_outcomes({
      {"name only", [] { return item_choice("Chlieb", nullptr); }, ""},
      {"code only", [] { return item_choice(nullptr, "8586001234567"); }, ""},
      {"both", [] { return item_choice("Chlieb", "8586001234567"); },
       "ERROR_INVALID_VALUE: ItemEANCode conflicts with another field value. "},
      {"neither", [] { return item_choice(nullptr, nullptr); },
       "ERROR_INVALID_VALUE: ItemName or the other(s) choice field(s) cannot be NULL. "},
      {"no period", [] { return check_period_pair(nullptr, nullptr); }, ""},
      {"one-day period", [] { return check_period_pair("2026-12-01", "2026-12-01"); }, ""},
      {"only the end", [] { return check_period_pair(nullptr, "2026-12-31"); },
       "ERROR_INVALID_VALUE: PeriodFromDate cannot be NULL. "},
      {"only the start", [] { return check_period_pair("2026-12-01", nullptr); },
       "ERROR_INVALID_VALUE: PeriodToDate cannot be NULL. "},
      {"reversed", [] { return check_period_pair("2026-12-31", "2026-12-01"); },
       "ERROR_INVALID_VALUE: PeriodFromDate is after PeriodToDate.  "},
      {"reversed across years", [] { return check_period_pair("2027-01-01", "2026-12-31"); },
       "ERROR_INVALID_VALUE: PeriodFromDate is after PeriodToDate.  "},
      {"bad end date", [] { return check_period_pair("2026-12-01", "2026-13-01"); },
       "ERROR_XML: PeriodToDate is invalid date format. Day or month is out of range. "},
      {"bad start, no end", [] { return check_period_pair("1.12.2026", nullptr); },
       "ERROR_INVALID_VALUE: PeriodFromDate is invalid date format. "},
  });
}

TEST(FieldChecks, ListsSetsRangesAndPresence) {
  PointerList* empty = pointer_list_new();
  PointerList* with_null = pointer_list_new();
  int item = 0;
  pointer_list_append(with_null, &item);
  pointer_list_append(with_null, nullptr);
  expect_outcomes({
      {"absent list", [] { return check_list("Payments", nullptr); },
       "ERROR_INVALID_VALUE: Payments cannot be NULL. "},
      {"empty list", [&] { return check_list("Payments", empty); },
       "ERROR_INVALID_VALUE: Payments list cannot be empty. "},
      {"null entry", [&] { return check_list("Payments", with_null); },
       "ERROR_INVALID_VALUE: Payments list cannot contain NULL value. "},
      {"all three options", [] { int32_t m = 7; return check_set("PaymentOptions", &m, 3); }, ""},
      {"empty set", [] { int32_t m = 0; return check_set("PaymentOptions", &m, 3); }, ""},
      {"bit 3", [] { int32_t m = 8; return check_set("PaymentOptions", &m, 3); },
       "ERROR_INVALID_VALUE: PaymentOptions contains invalid values. "},
      {"bit 31", [] { int32_t m = INT32_MIN; return check_set("PaymentMeans", &m, 7); },
       "ERROR_INVALID_VALUE: PaymentMeans contains invalid values. "},
      {"absent set", [] { return check_set("PaymentOptions", nullptr, 3); },
       "ERROR_INVALID_VALUE: PaymentOptions cannot be NULL. "},
      {"absent day", [] { return check_range("Day", nullptr, 1, 31); }, ""},
      {"day 31", [] { int32_t d = 31; return check_range("Day", &d, 1, 31); }, ""},
      {"day 0", [] { int32_t d = 0; return check_range("Day", &d, 1, 31); },
       "ERROR_INVALID_VALUE: Day is out of range. "},
      {"day 32", [] { int32_t d = 32; return check_range("Day", &d, 1, 31); },
       "ERROR_INVALID_VALUE: Day is out of range. "},
      {"must be absent", [] { int32_t d = 1; return check_absent("Day", &d, " gone. "); },
       "ERROR_INVALID_VALUE: Day gone. "},
      {"blank text", [] { return check_not_blank("InvoiceID", " \t\r\n"); },
       "ERROR_INVALID_VALUE: InvoiceID cannot be empty. "},
      {"text with a character", [] { return check_not_blank("InvoiceID", " 7 "); }, ""},
      {"absent text", [] { return check_not_blank("InvoiceID", nullptr); },
       "ERROR_INVALID_VALUE: InvoiceID cannot be NULL. "},
  });
  pointer_list_free(empty);
  pointer_list_free(with_null);
}

}  // namespace
