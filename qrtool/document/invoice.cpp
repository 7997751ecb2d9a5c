#include "qrtool/document/invoice.h"

#include <cstdlib>
#include <initializer_list>

#include "qrtool/document/record_memory.h"
#include "qrtool/document/rules.h"

namespace {

void destroy_invoice(Document* document) {
  if (!document) return;
  Invoice* invoice = as_invoice(document);
  std::free(invoice->InvoiceID);
  std::free(invoice->IssueDate);
  std::free(invoice->TaxPointDate);
  std::free(invoice->OrderID);
  std::free(invoice->DeliveryNoteID);
  std::free(invoice->LocalCurrencyCode);
  std::free(invoice->ForeignCurrencyCode);
  std::free(invoice->CurrRate);
  std::free(invoice->ReferenceCurrRate);
  supplier_party_free(invoice->SupplierParty);
  customer_party_free(invoice->CustomerParty);
  std::free(invoice->NumberOfInvoiceLines);
  std::free(invoice->InvoiceDescription);
  single_invoice_line_free(invoice->SingleInvoiceLine);
  free_record_list(invoice->TaxCategorySummaries, tax_category_summary_free);
  monetary_summary_free(invoice->MonetarySummary);
  std::free(invoice->PaymentMeans);
  std::free(invoice);
}

// Sums over all tax summaries, in the order of the MonetarySummary's first nine amounts.
struct Sums {
  double exclusive = 0, inclusive = 0, tax = 0;
  double claimed_exclusive = 0, claimed_inclusive = 0, claimed_tax = 0;
  double difference_exclusive = 0, difference_inclusive = 0, difference_tax = 0;
};

// The build compiles this library without floating contraction, so every intermediate below is
// rounded to a double before it is used, whatever the target's instruction set.
int compute_invoice_totals(Document* document) {
  Invoice* invoice = as_invoice(document);
  const PointerList* summaries = invoice->TaxCategorySummaries;
  if (!summaries) return 0;

  Sums sums;
  for (unsigned i = 0; i < summaries->count; ++i) {
    auto* summary = static_cast<TaxCategorySummary*>(summaries->items[i]);
    if (!summary) continue;
    const double te = decimal_value(summary->TaxExclusiveAmount);
    const double ta = decimal_value(summary->TaxAmount);
    const double ce = decimal_value(summary->AlreadyClaimedTaxExclusiveAmount);
    const double ca = decimal_value(summary->AlreadyClaimedTaxAmount);
    const double inclusive = te + ta;
    const double claimed_inclusive = ce + ca;
    const double difference_exclusive = te - ce;
    const double difference_inclusive = inclusive - claimed_inclusive;
    const double difference_tax = ta - ca;
    if (int status = store_decimal(&summary->TaxInclusiveAmount, inclusive)) return status;
    if (int status = store_decimal(&summary->AlreadyClaimedTaxInclusiveAmount, claimed_inclusive))
      return status;
    if (int status = store_decimal(&summary->DifferenceTaxExclusiveAmount, difference_exclusive))
      return status;
    if (int status = store_decimal(&summary->DifferenceTaxInclusiveAmount, difference_inclusive))
      return status;
    if (int status = store_decimal(&summary->DifferenceTaxAmount, difference_tax)) return status;

    sums.exclusive += te;
    sums.inclusive += inclusive;
    sums.tax += ta;
    sums.claimed_exclusive += ce;
    sums.claimed_inclusive += claimed_inclusive;
    sums.claimed_tax += ca;
    sums.difference_exclusive += difference_exclusive;
    sums.difference_inclusive += difference_inclusive;
    sums.difference_tax += difference_tax;
  }

  MonetarySummary* money = invoice->MonetarySummary;
  if (!money) return 0;
  const double payable = sums.difference_inclusive - decimal_value(money->PaidDepositsAmount) +
                         decimal_value(money->PayableRoundingAmount);
  const struct {
    double** leaf;
    double value;
  } totals[] = {
      {&money->TaxExclusiveAmount, sums.exclusive},
      {&money->TaxInclusiveAmount, sums.inclusive},
      {&money->TaxAmount, sums.tax},
      {&money->AlreadyClaimedTaxExclusiveAmount, sums.claimed_exclusive},
      {&money->AlreadyClaimedTaxInclusiveAmount, sums.claimed_inclusive},
      {&money->AlreadyClaimedTaxAmount, sums.claimed_tax},
      {&money->DifferenceTaxExclusiveAmount, sums.difference_exclusive},
      {&money->DifferenceTaxInclusiveAmount, sums.difference_inclusive},
      {&money->DifferenceTaxAmount, sums.difference_tax},
      {&money->PayableAmount, payable},
  };
  for (const auto& total : totals) {
    if (int status = store_decimal(total.leaf, total.value)) return status;
  }

  SingleInvoiceLine* line = invoice->SingleInvoiceLine;
  if (!line) return 0;
  const double quantity = decimal_value(line->InvoicedQuantity);
  // A quantity of 0 gives unit prices 0 rather than a division by zero.
  const bool none = quantity == 0;
  if (int status = store_decimal(&line->UnitPriceTaxExclusiveAmount,
                                 none ? 0 : sums.exclusive / quantity))
    return status;
  if (int status = store_decimal(&line->UnitPriceTaxInclusiveAmount,
                                 none ? 0 : sums.inclusive / quantity))
    return status;
  return store_decimal(&line->UnitPriceTaxAmount, none ? 0 : sums.tax / quantity);
}

}  // namespace

Invoice* invoice_new() {
  return new_document<Invoice>(0x10, destroy_invoice, compute_invoice_totals, validate_invoice);
}
SupplierParty* supplier_party_new() { return new_record<SupplierParty>(); }
CustomerParty* customer_party_new() { return new_record<CustomerParty>(); }
PostalAddress* postal_address_new() { return new_record<PostalAddress>(); }
Contact* contact_new() { return new_record<Contact>(); }
SingleInvoiceLine* single_invoice_line_new() { return new_record<SingleInvoiceLine>(); }
TaxCategorySummary* tax_category_summary_new() { return new_record<TaxCategorySummary>(); }
MonetarySummary* monetary_summary_new() { return new_record<MonetarySummary>(); }

void supplier_party_free(SupplierParty* party) {
  if (!party) return;
  std::free(party->PartyName);
  std::free(party->CompanyTaxID);
  std::free(party->CompanyVATID);
  std::free(party->CompanyRegisterID);
  postal_address_free(party->PostalAddress);
  contact_free(party->Contact);
  std::free(party);
}

void customer_party_free(CustomerParty* party) {
  if (!party) return;
  std::free(party->PartyName);
  std::free(party->CompanyTaxID);
  std::free(party->CompanyVATID);
  std::free(party->CompanyRegisterID);
  std::free(party->PartyIdentification);
  std::free(party);
}

void postal_address_free(PostalAddress* address) {
  if (!address) return;
  std::free(address->StreetName);
  std::free(address->BuildingNumber);
  std::free(address->CityName);
  std::free(address->PostalZone);
  std::free(address->State);
  std::free(address->Country);
  std::free(address);
}

void contact_free(Contact* contact) {
  if (!contact) return;
  std::free(contact->Name);
  std::free(contact->Telephone);
  std::free(contact->EMail);
  std::free(contact);
}

void single_invoice_line_free(SingleInvoiceLine* line) {
  if (!line) return;
  std::free(line->OrderLineID);
  std::free(line->DeliveryNoteLineID);
  std::free(line->ItemName);
  std::free(line->ItemEANCode);
  std::free(line->PeriodFromDate);
  std::free(line->PeriodToDate);
  std::free(line->InvoicedQuantity);
  std::free(line->UnitPriceTaxExclusiveAmount);
  std::free(line->UnitPriceTaxInclusiveAmount);
  std::free(line->UnitPriceTaxAmount);
  std::free(line);
}

void tax_category_summary_free(TaxCategorySummary* summary) {
  if (!summary) return;
  for (double* leaf : {summary->ClassifiedTaxCategory, summary->TaxExclusiveAmount,
                       summary->TaxInclusiveAmount, summary->TaxAmount,
                       summary->AlreadyClaimedTaxExclusiveAmount,
                       summary->AlreadyClaimedTaxInclusiveAmount, summary->AlreadyClaimedTaxAmount,
                       summary->DifferenceTaxExclusiveAmount, summary->DifferenceTaxInclusiveAmount,
                       summary->DifferenceTaxAmount})
    std::free(leaf);
  std::free(summary);
}

void monetary_summary_free(MonetarySummary* summary) {
  if (!summary) return;
  for (double* leaf : {summary->TaxExclusiveAmount, summary->TaxInclusiveAmount, summary->TaxAmount,
                       summary->AlreadyClaimedTaxExclusiveAmount,
                       summary->AlreadyClaimedTaxInclusiveAmount, summary->AlreadyClaimedTaxAmount,
                       summary->DifferenceTaxExclusiveAmount, summary->DifferenceTaxInclusiveAmount,
                       summary->DifferenceTaxAmount, summary->PayableRoundingAmount,
                       summary->PaidDepositsAmount, summary->PayableAmount})
    std::free(leaf);
  std::free(summary);
}
