// The document model: list growth, leaves, constructors, release of partial trees, and the
// derived amounts.
#include <gtest/gtest.h>

#include <vector>

#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/pay.h"
#include "qrtool/document/pointer_list.h"
#include "tests/qrtool/document/document_testing.h"

namespace {

TEST(PointerList, GrowsByHalfPlusOneAndReadsNullOutsideItsEntries) {
  PointerList* list = pointer_list_new();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->capacity, 1u);
  EXPECT_EQ(list->count, 0u);
  std::vector<unsigned> capacities = {list->capacity};
  int items[30];
  for (int& item : items) {
    ASSERT_EQ(pointer_list_append(list, &item), 0);
    if (list->capacity != capacities.back()) capacities.push_back(list->capacity);
  }
  EXPECT_EQ(capacities, (std::vector<unsigned>{1, 2, 4, 7, 11, 17, 26, 40}));
  EXPECT_EQ(list->count, 30u);
  EXPECT_EQ(pointer_list_get(list, 0), &items[0]);
  EXPECT_EQ(pointer_list_get(list, 29), &items[29]);
  EXPECT_EQ(pointer_list_get(list, 30), nullptr);
  EXPECT_EQ(pointer_list_get(list, -1), nullptr);
  EXPECT_EQ(pointer_list_get(nullptr, 0), nullptr);
  ASSERT_EQ(pointer_list_append(list, nullptr), 0);
  EXPECT_EQ(list->count, 31u);
  EXPECT_EQ(pointer_list_get(list, 30), nullptr);
  pointer_list_free(list);
  pointer_list_free(nullptr);
}

TEST(Leaves, AbsentReadsZeroAndStoringAllocatesOnceThenOverwrites) {
  double* amount = nullptr;
  int32_t* day = nullptr;
  char* note = nullptr;
  EXPECT_EQ(decimal_value(amount), 0.0);
  EXPECT_EQ(integer_value(day), 0);

  ASSERT_EQ(store_decimal(&amount, 0.0), 0);
  ASSERT_NE(amount, nullptr);  // present and zero is not absent
  double* const first = amount;
  ASSERT_EQ(store_decimal(&amount, 12.5), 0);
  EXPECT_EQ(amount, first);
  EXPECT_EQ(decimal_value(amount), 12.5);

  ASSERT_EQ(store_integer(&day, -4), 0);
  EXPECT_EQ(integer_value(day), -4);

  ASSERT_EQ(store_text(&note, "Faktúra"), 0);
  ASSERT_EQ(store_text(&note, "Nájomné"), 0);  // the old text is released (leak checkers see it)
  EXPECT_STREQ(note, "Nájomné");
  ASSERT_EQ(store_text_n(&note, "SK31XYZ", 4), 0);
  EXPECT_STREQ(note, "SK31");

  clear_leaf(&amount);
  clear_leaf(&day);
  clear_leaf(&note);
  EXPECT_EQ(amount, nullptr);
  EXPECT_EQ(day, nullptr);
  EXPECT_EQ(note, nullptr);
}

TEST(Documents, ConstructorsSetTheHeaderAndTheOperationsOfTheirKind) {
  DocumentPtr pay(&pay_new()->document);
  DocumentPtr invoice(&invoice_new()->document);
  DocumentPtr items(&invoice_items_new()->document);
  EXPECT_EQ(pay->header.bytes[0], 0x00);
  EXPECT_EQ(invoice->header.bytes[0], 0x10);
  EXPECT_EQ(items->header.bytes[0], 0x20);
  for (const Document* document : {pay.get(), invoice.get(), items.get()}) {
    EXPECT_EQ(document->header.bytes[1], 0x00);
    EXPECT_EQ(document_version(document), 0);
    EXPECT_NE(document->destroy, nullptr);
    EXPECT_NE(document->validate, nullptr);
  }
  EXPECT_EQ(pay->compute_totals, nullptr);
  EXPECT_NE(invoice->compute_totals, nullptr);
  EXPECT_NE(items->compute_totals, nullptr);
  EXPECT_EQ(document_kind(items.get()), kDocumentInvoiceItems);

  set_document_type(invoice.get(), kInvoiceTypeCreditNote);
  EXPECT_EQ(invoice->header.bytes[1], 0x20);
  EXPECT_EQ(document_type(invoice.get()), kInvoiceTypeCreditNote);
  destroy_document(nullptr);
}

// Leak and address checkers watch this one: every record kind filled, null list entries mixed in.
TEST(Documents, DestroyReleasesFullTreesWithNullEntries) {
  Pay* pay = pay_new();
  store_text(&pay->InvoiceID, "FV1");
  pay->Payments = pointer_list_new();
  pointer_list_append(pay->Payments, nullptr);
  Payment* payment = payment_new();
  pointer_list_append(pay->Payments, payment);
  store_integer(&payment->PaymentOptions, 7);
  store_decimal(&payment->Amount, 1);
  store_text(&payment->PaymentNote, "x");
  payment->BankAccounts = pointer_list_new();
  BankAccount* account = bank_account_new();
  store_text(&account->IBAN, "SK31");
  pointer_list_append(payment->BankAccounts, account);
  pointer_list_append(payment->BankAccounts, nullptr);
  payment->StandingOrderExt = standing_order_ext_new();
  store_text(&payment->StandingOrderExt->Periodicity, "m");
  payment->DirectDebitExt = direct_debit_ext_new();
  store_decimal(&payment->DirectDebitExt->MaxAmount, 5);
  destroy_document(&pay->document);

  Invoice* invoice = invoice_new();
  invoice->SupplierParty = supplier_party_new();
  invoice->SupplierParty->PostalAddress = postal_address_new();
  store_text(&invoice->SupplierParty->PostalAddress->Country, "SVK");
  invoice->SupplierParty->Contact = contact_new();
  invoice->CustomerParty = customer_party_new();
  invoice->SingleInvoiceLine = single_invoice_line_new();
  invoice->TaxCategorySummaries = pointer_list_new();
  pointer_list_append(invoice->TaxCategorySummaries, nullptr);
  pointer_list_append(invoice->TaxCategorySummaries, tax_category_summary_new());
  invoice->MonetarySummary = monetary_summary_new();
  ASSERT_EQ(invoice->document.compute_totals(&invoice->document), 0);
  destroy_document(&invoice->document);

  InvoiceItems* items = invoice_items_new();
  items->InvoiceLines = pointer_list_new();
  InvoiceLine* line = invoice_line_new();
  line->OrderReference = order_reference_new();
  line->DeliveryNoteReference = delivery_note_reference_new();
  store_text(&line->DeliveryNoteReference->DeliveryNoteID, "DL1");
  pointer_list_append(items->InvoiceLines, line);
  pointer_list_append(items->InvoiceLines, nullptr);
  ASSERT_EQ(items->document.compute_totals(&items->document), 0);
  destroy_document(&items->document);
}

TaxCategorySummary* add_summary(Invoice* invoice, const double* te, const double* ta,
                                const double* ce, const double* ca) {
  if (!invoice->TaxCategorySummaries) invoice->TaxCategorySummaries = pointer_list_new();
  TaxCategorySummary* summary = tax_category_summary_new();
  if (te) store_decimal(&summary->TaxExclusiveAmount, *te);
  if (ta) store_decimal(&summary->TaxAmount, *ta);
  if (ce) store_decimal(&summary->AlreadyClaimedTaxExclusiveAmount, *ce);
  if (ca) store_decimal(&summary->AlreadyClaimedTaxAmount, *ca);
  pointer_list_append(invoice->TaxCategorySummaries, summary);
  return summary;
}

double value(const double* leaf) {
  EXPECT_NE(leaf, nullptr);
  return leaf ? *leaf : -999999;
}

TEST(InvoiceTotals, SummariesAloneGetTheirDerivedAmountsAndNothingElseChanges) {
  DocumentPtr document(&invoice_new()->document);
  Invoice* invoice = as_invoice(document.get());
  const double te = 100, ta = 23, ce = 40, ca = 9.2;
  TaxCategorySummary* summary = add_summary(invoice, &te, &ta, &ce, &ca);
  invoice->SingleInvoiceLine = single_invoice_line_new();
  store_decimal(&invoice->SingleInvoiceLine->InvoicedQuantity, 2);

  ASSERT_EQ(document->compute_totals(document.get()), 0);
  EXPECT_DOUBLE_EQ(value(summary->TaxInclusiveAmount), 123);
  EXPECT_DOUBLE_EQ(value(summary->AlreadyClaimedTaxInclusiveAmount), 49.2);
  EXPECT_DOUBLE_EQ(value(summary->DifferenceTaxExclusiveAmount), 60);
  EXPECT_DOUBLE_EQ(value(summary->DifferenceTaxInclusiveAmount), 73.8);
  EXPECT_DOUBLE_EQ(value(summary->DifferenceTaxAmount), 13.8);
  EXPECT_EQ(invoice->SingleInvoiceLine->UnitPriceTaxExclusiveAmount, nullptr);
  EXPECT_EQ(invoice->MonetarySummary, nullptr);
}

TEST(InvoiceTotals, MonetarySummaryAndUnitPricesSumEverySummary) {
  DocumentPtr document(&invoice_new()->document);
  Invoice* invoice = as_invoice(document.get());
  const double te1 = 100, ta1 = 20, ce1 = 30, ca1 = 6;
  const double te2 = 50.5, ta2 = 5.05;
  add_summary(invoice, &te1, &ta1, &ce1, &ca1);
  pointer_list_append(invoice->TaxCategorySummaries, nullptr);
  TaxCategorySummary* second = add_summary(invoice, &te2, &ta2, nullptr, nullptr);
  invoice->MonetarySummary = monetary_summary_new();
  MonetarySummary* money = invoice->MonetarySummary;
  store_decimal(&money->PaidDepositsAmount, 10);
  store_decimal(&money->PayableRoundingAmount, 0.01);
  store_decimal(&money->PayableAmount, 777);  // derived: overwritten
  invoice->SingleInvoiceLine = single_invoice_line_new();
  store_decimal(&invoice->SingleInvoiceLine->InvoicedQuantity, 4);

  ASSERT_EQ(document->compute_totals(document.get()), 0);
  EXPECT_DOUBLE_EQ(value(second->AlreadyClaimedTaxInclusiveAmount), 0);
  EXPECT_DOUBLE_EQ(value(second->DifferenceTaxInclusiveAmount), 55.55);
  EXPECT_DOUBLE_EQ(value(money->TaxExclusiveAmount), 150.5);
  EXPECT_DOUBLE_EQ(value(money->TaxInclusiveAmount), 175.55);
  EXPECT_DOUBLE_EQ(value(money->TaxAmount), 25.05);
  EXPECT_DOUBLE_EQ(value(money->AlreadyClaimedTaxExclusiveAmount), 30);
  EXPECT_DOUBLE_EQ(value(money->AlreadyClaimedTaxInclusiveAmount), 36);
  EXPECT_DOUBLE_EQ(value(money->AlreadyClaimedTaxAmount), 6);
  EXPECT_DOUBLE_EQ(value(money->DifferenceTaxExclusiveAmount), 120.5);
  EXPECT_DOUBLE_EQ(value(money->DifferenceTaxInclusiveAmount), 139.55);
  EXPECT_DOUBLE_EQ(value(money->DifferenceTaxAmount), 19.05);
  EXPECT_DOUBLE_EQ(value(money->PayableAmount), 129.56);
  const SingleInvoiceLine* line = invoice->SingleInvoiceLine;
  EXPECT_DOUBLE_EQ(value(line->UnitPriceTaxExclusiveAmount), 37.625);
  EXPECT_DOUBLE_EQ(value(line->UnitPriceTaxInclusiveAmount), 43.8875);
  EXPECT_DOUBLE_EQ(value(line->UnitPriceTaxAmount), 6.2625);

  // Quantity 0 gives unit prices 0 instead of a division; an absent quantity reads as 0.
  store_decimal(&invoice->SingleInvoiceLine->InvoicedQuantity, 0);
  ASSERT_EQ(document->compute_totals(document.get()), 0);
  EXPECT_EQ(value(line->UnitPriceTaxExclusiveAmount), 0);
  EXPECT_EQ(value(line->UnitPriceTaxInclusiveAmount), 0);
  EXPECT_EQ(value(line->UnitPriceTaxAmount), 0);
  clear_leaf(&invoice->SingleInvoiceLine->InvoicedQuantity);
  ASSERT_EQ(document->compute_totals(document.get()), 0);
  EXPECT_EQ(value(line->UnitPriceTaxInclusiveAmount), 0);
}

TEST(InvoiceTotals, WithoutSummariesNothingHappensAndAnEmptyListGivesZeroTotals) {
  DocumentPtr document(&invoice_new()->document);
  Invoice* invoice = as_invoice(document.get());
  invoice->MonetarySummary = monetary_summary_new();
  store_decimal(&invoice->MonetarySummary->PaidDepositsAmount, 10);
  ASSERT_EQ(document->compute_totals(document.get()), 0);
  EXPECT_EQ(invoice->MonetarySummary->TaxExclusiveAmount, nullptr);
  EXPECT_EQ(invoice->MonetarySummary->PayableAmount, nullptr);

  invoice->TaxCategorySummaries = pointer_list_new();
  ASSERT_EQ(document->compute_totals(document.get()), 0);
  EXPECT_EQ(value(invoice->MonetarySummary->TaxExclusiveAmount), 0);
  EXPECT_EQ(value(invoice->MonetarySummary->PayableAmount), -10);
}

TEST(InvoiceItemsTotals, LineAmountsFromUnitPricesAndQuantity) {
  DocumentPtr document(&invoice_items_new()->document);
  InvoiceItems* items = as_invoice_items(document.get());
  items->InvoiceLines = pointer_list_new();
  InvoiceLine* priced = invoice_line_new();
  store_decimal(&priced->UnitPriceTaxExclusiveAmount, 9.5);
  store_decimal(&priced->UnitPriceTaxAmount, 2.185);
  store_decimal(&priced->InvoicedQuantity, 12);
  InvoiceLine* bare = invoice_line_new();
  pointer_list_append(items->InvoiceLines, priced);
  pointer_list_append(items->InvoiceLines, nullptr);
  pointer_list_append(items->InvoiceLines, bare);

  ASSERT_EQ(document->compute_totals(document.get()), 0);
  EXPECT_DOUBLE_EQ(value(priced->UnitPriceTaxInclusiveAmount), 11.685);
  EXPECT_DOUBLE_EQ(value(priced->LineTaxExclusiveAmount), 114);
  EXPECT_DOUBLE_EQ(value(priced->LineTaxInclusiveAmount), 140.22);
  EXPECT_DOUBLE_EQ(value(priced->LineTaxAmount), 26.22);
  for (const double* derived : {bare->UnitPriceTaxInclusiveAmount, bare->LineTaxExclusiveAmount,
                                bare->LineTaxInclusiveAmount, bare->LineTaxAmount}) {
    EXPECT_EQ(value(derived), 0);
  }
  EXPECT_EQ(bare->InvoicedQuantity, nullptr);  // inputs stay absent
}

}  // namespace
