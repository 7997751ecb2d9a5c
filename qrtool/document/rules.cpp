// The rules of each document kind, applied in a fixed order: only the first failure is reported,
// so the order decides which error a user sees.
#include "qrtool/document/rules.h"

#include <cstring>

#include "qrtool/base/error_state.h"
#include "qrtool/document/field_checks.h"
#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/pay.h"

// Runs one check and leaves the enclosing rule with its code when it fails.
#define CHECK(call)                     \
  do {                                  \
    if (int status_ = (call)) return status_; \
  } while (0)

namespace {

bool is_code(const char* periodicity, const char* a, const char* b) {
  return std::strcmp(periodicity, a) == 0 || std::strcmp(periodicity, b) == 0;
}

int validate_optional_digits(const char* name, const char* value, size_t max_length) {
  return value ? check_digits(name, value, max_length) : 0;
}

int validate_bank_account(const BankAccount* account) {
  CHECK(check_required("BankAccount", account));
  CHECK(check_iban("IBAN", account->IBAN));
  return check_bic("BIC", account->BIC);
}

int validate_standing_order(const Payment* payment) {
  const StandingOrderExt* ext = payment->StandingOrderExt;
  CHECK(check_required("StandingOrderExt", ext));
  CHECK(check_required("Periodicity", ext->Periodicity));
  if (is_code(ext->Periodicity, "m", "B")) return check_range("Day", ext->Day, 1, 31);
  if (is_code(ext->Periodicity, "w", "b")) return check_range("Day", ext->Day, 1, 7);
  const char* text = " must be NULL if Periodicity does not require it. ";
  CHECK(check_absent("Day", ext->Day, text));
  return check_absent("Month", ext->Month, text);
}

int validate_direct_debit(const Payment* payment) {
  const DirectDebitExt* ext = payment->DirectDebitExt;
  CHECK(check_required("DirectDebitExt", ext));
  CHECK(check_required("DirectDebitScheme", ext->DirectDebitScheme));
  const int32_t scheme = *ext->DirectDebitScheme;
  if (scheme != 0 && scheme != 1)
    return set_error(ERROR_INVALID_VALUE, "DirectDebitScheme", "Invalid value. ");
  CHECK(check_required("DirectDebitType", ext->DirectDebitType));
  if (*ext->DirectDebitType != 0 && *ext->DirectDebitType != 1)
    return set_error(ERROR_INVALID_VALUE, "DirectDebitType", "Invalid value. ");

  if (scheme == 1 || ext->MandateID || ext->CreditorID || ext->ContractID) {
    CHECK(check_required("MandateID", ext->MandateID));
    CHECK(check_required("CreditorID", ext->CreditorID));
    const char* text =
        scheme == 1 ? "SEPA direct debit scheme selected" : "MandateID, CreditorID and ContractID are used";
    CHECK(check_absent("VariableSymbol", ext->VariableSymbol, text));
    CHECK(check_absent("SpecificSymbol", ext->SpecificSymbol, text));
    CHECK(check_absent("OriginatorsReferenceInformation", ext->OriginatorsReferenceInformation, text));
  } else if (ext->OriginatorsReferenceInformation) {
    const char* text = "OriginatorsReferenceInformation is used";
    CHECK(check_absent("VariableSymbol", ext->VariableSymbol, text));
    CHECK(check_absent("SpecificSymbol", ext->SpecificSymbol, text));
  }

  CHECK(validate_optional_digits("VariableSymbol", ext->VariableSymbol, 10));
  CHECK(validate_optional_digits("SpecificSymbol", ext->SpecificSymbol, 10));
  if (ext->MaxAmount) CHECK(check_non_negative_decimal("MaxAmount", ext->MaxAmount));
  return 0;
}

int validate_payment(const Payment* payment) {
  CHECK(check_set("PaymentOptions", payment->PaymentOptions, 3));
  CHECK(check_currency_code("CurrencyCode", payment->CurrencyCode));
  if (payment->PaymentDueDate) CHECK(check_date("PaymentDueDate", payment->PaymentDueDate));

  if (payment->OriginatorsReferenceInformation) {
    const char* text = " must be NULL, because OriginatorsReferenceInformation is not NULL. ";
    CHECK(check_absent("VariableSymbol", payment->VariableSymbol, text));
    CHECK(check_absent("ConstantSymbol", payment->ConstantSymbol, text));
    CHECK(check_absent("SpecificSymbol", payment->SpecificSymbol, text));
  } else {
    CHECK(validate_optional_digits("VariableSymbol", payment->VariableSymbol, 10));
    CHECK(validate_optional_digits("ConstantSymbol", payment->ConstantSymbol, 4));
    CHECK(validate_optional_digits("SpecificSymbol", payment->SpecificSymbol, 10));
  }

  CHECK(check_list("BankAccounts", payment->BankAccounts));
  for (unsigned i = 0; i < payment->BankAccounts->count; ++i) {
    CHECK(validate_bank_account(static_cast<const BankAccount*>(payment->BankAccounts->items[i])));
  }

  const int32_t options = *payment->PaymentOptions;
  if (options & kStandingOrder) {
    CHECK(validate_standing_order(payment));
  } else {
    CHECK(check_absent("StandingOrderExt", payment->StandingOrderExt,
                       " must be NULL, because PaymentOptions does not contain standingorder. "));
  }
  if (options & kDirectDebit) {
    CHECK(validate_direct_debit(payment));
  } else {
    CHECK(check_absent("DirectDebitExt", payment->DirectDebitExt,
                       " must be NULL, because PaymentOptions does not contain directdebit. "));
  }
  return 0;
}

int validate_supplier(const SupplierParty* party) {
  CHECK(check_required("SupplierParty", party));
  CHECK(check_required("SupplierParty/PartyName", party->PartyName));
  const PostalAddress* address = party->PostalAddress;
  CHECK(check_required("PostalAddress", address));
  CHECK(check_required("StreetName", address->StreetName));
  CHECK(check_required("CityName", address->CityName));
  CHECK(check_required("PostalZone", address->PostalZone));
  return check_country_code("Country", address->Country);
}

int validate_item_choice_and_period(const char* item_name, const char* ean_code, const char* from,
                                    const char* to) {
  const ChoiceField item[] = {{"ItemName", item_name}, {"ItemEANCode", ean_code}};
  CHECK(check_choice(item, 2));
  return check_period_pair(from, to);
}

int validate_tax_summary(const TaxCategorySummary* summary) {
  CHECK(check_rate("ClassifiedTaxCategory", summary->ClassifiedTaxCategory));
  CHECK(check_required("TaxExclusiveAmount", summary->TaxExclusiveAmount));
  CHECK(check_required("TaxAmount", summary->TaxAmount));
  CHECK(check_required("AlreadyClaimedTaxExclusiveAmount", summary->AlreadyClaimedTaxExclusiveAmount));
  return check_required("AlreadyClaimedTaxAmount", summary->AlreadyClaimedTaxAmount);
}

int validate_invoice_line(const InvoiceLine* line) {
  CHECK(validate_item_choice_and_period(line->ItemName, line->ItemEANCode, line->PeriodFromDate,
                                        line->PeriodToDate));
  CHECK(check_required("InvoicedQuantity", line->InvoicedQuantity));
  CHECK(check_required("UnitPriceTaxExclusiveAmount", line->UnitPriceTaxExclusiveAmount));
  CHECK(check_required("UnitPriceTaxAmount", line->UnitPriceTaxAmount));
  return check_rate("ClassifiedTaxCategory", line->ClassifiedTaxCategory);
}

}  // namespace

int validate_pay(const Document* document) {
  CHECK(check_required("Pay", document));
  const Pay* pay = as_pay(document);
  CHECK(check_list("Payments", pay->Payments));
  for (unsigned i = 0; i < pay->Payments->count; ++i) {
    CHECK(validate_payment(static_cast<const Payment*>(pay->Payments->items[i])));
  }
  return 0;
}

int validate_invoice(const Document* document) {
  CHECK(check_required("Invoice", document));
  const Invoice* invoice = as_invoice(document);
  CHECK(check_not_blank("InvoiceID", invoice->InvoiceID));
  CHECK(check_date("IssueDate", invoice->IssueDate));
  if (invoice->TaxPointDate) CHECK(check_date("TaxPointDate", invoice->TaxPointDate));
  CHECK(check_currency_code("LocalCurrencyCode", invoice->LocalCurrencyCode));
  if (invoice->ForeignCurrencyCode || invoice->CurrRate || invoice->ReferenceCurrRate) {
    CHECK(check_currency_code("ForeignCurrencyCode", invoice->ForeignCurrencyCode));
    CHECK(check_required("CurrRate", invoice->CurrRate));
    CHECK(check_required("ReferenceCurrRate", invoice->ReferenceCurrRate));
  }
  CHECK(validate_supplier(invoice->SupplierParty));
  CHECK(check_required("CustomerParty", invoice->CustomerParty));
  CHECK(check_required("CustomerParty/PartyName", invoice->CustomerParty->PartyName));

  const ChoiceField lines[] = {{"NumberOfInvoiceLines", invoice->NumberOfInvoiceLines},
                               {"SingleInvoiceLine", invoice->SingleInvoiceLine}};
  CHECK(check_choice(lines, 2));
  if (const SingleInvoiceLine* line = invoice->SingleInvoiceLine) {
    CHECK(validate_item_choice_and_period(line->ItemName, line->ItemEANCode, line->PeriodFromDate,
                                          line->PeriodToDate));
    CHECK(check_required("InvoicedQuantity", line->InvoicedQuantity));
  }
  if (invoice->NumberOfInvoiceLines)
    CHECK(check_non_negative_integer("NumberOfInvoiceLines", invoice->NumberOfInvoiceLines));

  CHECK(check_list("TaxCategorySummaries", invoice->TaxCategorySummaries));
  for (unsigned i = 0; i < invoice->TaxCategorySummaries->count; ++i) {
    CHECK(validate_tax_summary(
        static_cast<const TaxCategorySummary*>(invoice->TaxCategorySummaries->items[i])));
  }
  const MonetarySummary* money = invoice->MonetarySummary;
  CHECK(check_required("MonetarySummary", money));
  CHECK(check_required("PayableRoundingAmount", money->PayableRoundingAmount));
  CHECK(check_required("PaidDepositsAmount", money->PaidDepositsAmount));
  if (invoice->PaymentMeans) CHECK(check_set("PaymentMeans", invoice->PaymentMeans, 7));
  return 0;
}

int validate_invoice_items(const Document* document) {
  CHECK(check_required("InvoiceItems", document));
  const InvoiceItems* items = as_invoice_items(document);
  CHECK(check_not_blank("InvoiceID", items->InvoiceID));
  CHECK(check_not_blank("FirstInvoiceLineID", items->FirstInvoiceLineID));
  CHECK(check_list("InvoiceLines", items->InvoiceLines));
  for (unsigned i = 0; i < items->InvoiceLines->count; ++i) {
    CHECK(validate_invoice_line(static_cast<const InvoiceLine*>(items->InvoiceLines->items[i])));
  }
  return 0;
}
