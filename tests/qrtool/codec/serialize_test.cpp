// The field order of the three kinds, checked on documents built field by field, and the
// reverse step with its creation rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/serialize.h"
#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/pay.h"

namespace {

std::string joined(const FieldSequence& sequence) {
  std::string text(sequence_joined_length(sequence) + 1, '\0');
  sequence_join(sequence, text.data());
  text.pop_back();
  return text;
}

std::string serialized(const Document* document) {
  FieldSequence sequence;
  EXPECT_EQ(serialize_document(&sequence, document), 0);
  return joined(sequence);
}

// The text back through the reverse step and serialized again.
std::string reserialized(const std::string& text, uint16_t header) {
  FieldSequence sequence;
  parse_sequence(text.data(), text.size(), header, &sequence);
  Document* document = nullptr;
  EXPECT_EQ(deserialize_document(&sequence, &document), 0);
  if (!document) return "<no document>";
  std::string again = serialized(document);
  destroy_document(document);
  return again;
}

struct DocumentDeleter {
  void operator()(Document* d) const { destroy_document(d); }
};
template <typename T>
std::unique_ptr<Document, DocumentDeleter> owned(T* kind) {
  return std::unique_ptr<Document, DocumentDeleter>(reinterpret_cast<Document*>(kind));
}

Payment* example_payment() {
  Payment* p = payment_new();
  store_integer(&p->PaymentOptions, 1);
  store_decimal(&p->Amount, 12.5);
  store_text(&p->CurrencyCode, "EUR");
  store_text(&p->VariableSymbol, "123");
  p->BankAccounts = pointer_list_new();
  BankAccount* account = bank_account_new();
  store_text(&account->IBAN, "SK3112000000198742637541");
  pointer_list_append(p->BankAccounts, account);
  return p;
}

}  // namespace

TEST(Serialize, PayExampleGivesSixteenFields) {
  auto document = owned(pay_new());
  Pay* pay = as_pay(document.get());
  store_text(&pay->InvoiceID, "A1");
  pay->Payments = pointer_list_new();
  pointer_list_append(pay->Payments, example_payment());
  FieldSequence sequence;
  ASSERT_EQ(serialize_document(&sequence, document.get()), 0);
  const std::vector<std::string> expected = {"A1", "1", "1", "12.5", "EUR", "", "123", "", "",
                                             "", "", "1", "SK3112000000198742637541", "", "0", "0"};
  EXPECT_EQ(sequence.fields, expected);
  const std::string text = joined(sequence);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 15);
  EXPECT_EQ(sequence_joined_length(sequence), text.size());
  EXPECT_EQ(sequence.header, 0x0000);
}

TEST(Serialize, ValueFormsAndNullEntries) {
  auto document = owned(pay_new());
  Pay* pay = as_pay(document.get());
  store_text(&pay->InvoiceID, "tab\there");
  pay->Payments = pointer_list_new();
  Payment* p = example_payment();
  store_text(&p->PaymentDueDate, "2024-1-05");  // nine characters: written empty
  store_decimal(&p->Amount, 0.123456789);
  pointer_list_append(p->BankAccounts, nullptr);
  p->StandingOrderExt = standing_order_ext_new();
  store_integer(&p->StandingOrderExt->Day, -7);
  store_integer(&p->StandingOrderExt->Month, 4095);
  store_text(&p->StandingOrderExt->Periodicity, "m");
  store_text(&p->StandingOrderExt->LastDate, "2025-12-31");
  p->DirectDebitExt = direct_debit_ext_new();
  store_integer(&p->DirectDebitExt->DirectDebitScheme, 1);
  store_text(&p->DirectDebitExt->MandateID, "M");
  store_decimal(&p->DirectDebitExt->MaxAmount, 100);
  pointer_list_append(pay->Payments, p);
  pointer_list_append(pay->Payments, nullptr);
  EXPECT_EQ(serialized(document.get()),
            "tab here\t2\t"
            "1\t0.12345679\tEUR\t\t123\t\t\t\t\t2\tSK3112000000198742637541\t\t\t\t"
            "1\t-7\t4095\tm\t20251231\t"
            "1\t1\t\t\t\t\tM\t\t\t100\t\t"
            "\t\t\t\t\t\t\t\t\t0\t0\t0");

  auto bare = owned(pay_new());
  EXPECT_EQ(serialized(bare.get()), "\t0");  // absent list: count 0 and nothing after it
}

TEST(Serialize, InvoiceAbsentRecordsKeepTheirPlaces) {
  auto document = owned(invoice_new());
  Invoice* inv = as_invoice(document.get());
  set_document_type(document.get(), 2);
  store_text(&inv->InvoiceID, "F1");
  store_text(&inv->IssueDate, "2024-05-02");
  inv->SupplierParty = supplier_party_new();
  store_text(&inv->SupplierParty->PartyName, "S");
  inv->TaxCategorySummaries = pointer_list_new();
  pointer_list_append(inv->TaxCategorySummaries, nullptr);
  inv->MonetarySummary = monetary_summary_new();
  store_decimal(&inv->MonetarySummary->PaidDepositsAmount, 5);
  store_decimal(&inv->MonetarySummary->PayableAmount, 99);  // derived: never written
  store_integer(&inv->PaymentMeans, 65);
  FieldSequence sequence;
  ASSERT_EQ(serialize_document(&sequence, document.get()), 0);
  EXPECT_EQ(sequence.header, 0x2010);
  std::vector<std::string> expected = {"F1", "20240502"};
  expected.resize(9);                      // up to ReferenceCurrRate
  expected.push_back("S");                 // SupplierParty: 4 + 6 + 3
  expected.resize(9 + 13 + 5 + 2 + 7);     // CustomerParty, count, description, single line
  expected.push_back("1");                 // one summary, null: five empty fields
  expected.resize(expected.size() + 5);
  expected.push_back("");                  // PayableRoundingAmount
  expected.push_back("5");
  expected.push_back("65");
  EXPECT_EQ(sequence.fields, expected);
}

TEST(Serialize, InvoiceItemsLines) {
  auto document = owned(invoice_items_new());
  InvoiceItems* items = as_invoice_items(document.get());
  store_text(&items->InvoiceID, "F1");
  store_text(&items->FirstInvoiceLineID, "7");
  items->InvoiceLines = pointer_list_new();
  InvoiceLine* line = invoice_line_new();
  line->DeliveryNoteReference = delivery_note_reference_new();
  store_text(&line->DeliveryNoteReference->DeliveryNoteLineID, "4");
  store_text(&line->ItemName, "X");
  store_text(&line->PeriodToDate, "2024-01-31");
  store_decimal(&line->InvoicedQuantity, 2);
  store_decimal(&line->UnitPriceTaxInclusiveAmount, 1);  // derived: never written
  store_decimal(&line->ClassifiedTaxCategory, 0.2);
  pointer_list_append(items->InvoiceLines, line);
  pointer_list_append(items->InvoiceLines, nullptr);
  EXPECT_EQ(serialized(document.get()),
            "F1\t7\t2\t\t\t\t4\tX\t\t\t20240131\t2\t\t\t0.2\t\t\t\t\t\t\t\t\t\t\t\t");
  EXPECT_EQ(serialize_document(nullptr, nullptr), ERROR_NULL_POINTER);
  EXPECT_STREQ(error_state().message, "Document cannot be NULL.");
}

TEST(ReverseStep, CreationRules) {
  {
    FieldSequence sequence;
    const std::string text = "A1\t1\t5\t12x\tEUR\t2024010\t\t\t\t\t\t0\t0\t1\t\t\t\t\t\t\t\t\t\t20260131";
    parse_sequence(text.data(), text.size(), 0x0000, &sequence);
    Document* document = nullptr;
    ASSERT_EQ(deserialize_document(&sequence, &document), 0);
    auto guard = owned(document);
    const Pay* pay = as_pay(document);
    ASSERT_NE(pay->Payments, nullptr);
    ASSERT_EQ(pay->Payments->count, 1u);
    const auto* p = static_cast<const Payment*>(pay->Payments->items[0]);
    EXPECT_EQ(*p->PaymentOptions, 5);
    ASSERT_NE(p->Amount, nullptr);  // not a number to its end: 0, still present
    EXPECT_EQ(*p->Amount, 0.0);
    EXPECT_EQ(p->PaymentDueDate, nullptr);  // seven characters: absent
    ASSERT_NE(p->BankAccounts, nullptr);     // created for a count of 0
    EXPECT_EQ(p->BankAccounts->count, 0u);
    EXPECT_EQ(p->StandingOrderExt, nullptr);
    ASSERT_NE(p->DirectDebitExt, nullptr);
    EXPECT_EQ(p->DirectDebitExt->DirectDebitScheme, nullptr);
    EXPECT_STREQ(p->DirectDebitExt->ValidTillDate, "2026-01-31");
  }
  {
    FieldSequence sequence;
    parse_sequence("", 0, 0x0010, &sequence);
    Document* document = nullptr;
    ASSERT_EQ(deserialize_document(&sequence, &document), 0);
    auto guard = owned(document);
    const Invoice* inv = as_invoice(document);
    ASSERT_NE(inv->SupplierParty, nullptr);
    EXPECT_NE(inv->SupplierParty->PostalAddress, nullptr);
    EXPECT_NE(inv->SupplierParty->Contact, nullptr);
    EXPECT_NE(inv->CustomerParty, nullptr);
    EXPECT_NE(inv->MonetarySummary, nullptr);
    EXPECT_NE(inv->TaxCategorySummaries, nullptr);
    EXPECT_EQ(inv->SingleInvoiceLine, nullptr);  // all seven fields absent: dropped
  }
  {
    FieldSequence sequence;
    const std::string text = "F\t1\t1\t\t\t\t\tX";
    parse_sequence(text.data(), text.size(), 0x0020, &sequence);
    Document* document = nullptr;
    ASSERT_EQ(deserialize_document(&sequence, &document), 0);
    auto guard = owned(document);
    const auto* line = static_cast<const InvoiceLine*>(as_invoice_items(document)->InvoiceLines->items[0]);
    EXPECT_NE(line->OrderReference, nullptr);
    EXPECT_NE(line->DeliveryNoteReference, nullptr);
    EXPECT_STREQ(line->ItemName, "X");
  }
  FieldSequence unknown;
  parse_sequence("A", 1, 0x0030, &unknown);
  Document* none = nullptr;
  EXPECT_EQ(deserialize_document(&unknown, &none), 0);
  EXPECT_EQ(none, nullptr);
}

TEST(ReverseStep, CountBeyondTheFieldsCreatesNothingMore) {
  // A damaged count must not make the decoder build entries out of nothing.
  FieldSequence sequence;
  parse_sequence("A\t2000000000", 12, 0x0000, &sequence);
  Document* document = nullptr;
  ASSERT_EQ(deserialize_document(&sequence, &document), 0);
  EXPECT_EQ(as_pay(document)->Payments->count, 0u);
  destroy_document(document);
}

TEST(ReverseStep, SerializedFieldsComeBackUnchanged) {
  const struct {
    uint16_t header;
    const char* text;
  } cases[] = {
      {0x0000,
       "A1\t2\t3\t1234.56\tEUR\t20240315\t1234567890\t0308\t42\t\tN\t2\tSK31\tTATRSKBX\t\t\t"
       "1\t15\t585\tm\t20251231\t0\t"
       "4\t-0\tHUF\t\t\t\t\tORI\t\t1\tAT61\tBKAUATWW\t0\t1\t0\t1\t\t\t\tM\tC\tK\t500\t20260131"},
      {0x2010,
       "F\t20240502\t20240430\tO\tD\tEUR\tCZK\t25.123\t1\tS\tT\tV\tR\tSt\t12\tC\t01001\tSt\tSVK\t"
       "N\tP\tE\tC\tT\tV\tR\tI\t7\tDesc\t1\t2\tI\tE\t20240401\t20240430\t3\t"
       "2\t0.2\t-100\t-20\t0\t0\t0.1\t1\t2\t3\t4\t0.01\t0\t65"},
      {0x0020, "F\t1\t2\tO\t3\tD\t4\tX\t\t20240101\t20240131\t250\t0.0123\t0.00246\t0.2\t\t\t\t\t\tE\t\t\t1.5\t19.99\t1.999\t0.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(reserialized(c.text, c.header), c.text) << c.text;
}
