#include "qrtool/document/xml_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "qrtool/base/error_state.h"
#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/pay.h"

namespace {

struct DocumentDeleter {
  void operator()(Document* d) const { destroy_document(d); }
};
using Owned = std::unique_ptr<Document, DocumentDeleter>;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

std::string root(const char* name, const char* type) {
  return std::string("<") + name + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"" +
         type + "\" xmlns=\"" + kQuorvexNamespace + "\">";
}

std::string written(const Document* document) {
  char* text = nullptr;
  size_t length = 0;
  EXPECT_EQ(write_xml_document(document, &text, &length), 0);
  if (!text) return "<nothing>";
  std::string result(text, length);
  EXPECT_EQ(std::strlen(text), length);
  std::free(text);
  return result;
}

}  // namespace

TEST(XmlWriter, EmptyListsAndRecordsLeaveNoElement) {
  Owned document(reinterpret_cast<Document*>(pay_new()));
  Pay* pay = as_pay(document.get());
  store_text(&pay->InvoiceID, "A&1");
  pay->Payments = pointer_list_new();
  EXPECT_EQ(written(document.get()), kDeclaration + root("Pay", "Pay") + "<InvoiceID>A&amp;1</InvoiceID></Pay>");

  Owned items(reinterpret_cast<Document*>(invoice_items_new()));
  InvoiceItems* it = as_invoice_items(items.get());
  it->InvoiceLines = pointer_list_new();
  InvoiceLine* line = invoice_line_new();
  line->OrderReference = order_reference_new();  // both fields absent
  line->DeliveryNoteReference = delivery_note_reference_new();
  store_text(&line->DeliveryNoteReference->DeliveryNoteLineID, "4");
  store_decimal(&line->LineTaxAmount, 0);
  pointer_list_append(it->InvoiceLines, nullptr);
  pointer_list_append(it->InvoiceLines, line);
  EXPECT_EQ(written(items.get()),
            kDeclaration + root("InvoiceItems", "InvoiceItems") +
                "<InvoiceLines><InvoiceLine><DeliveryNoteReference><DeliveryNoteLineID>4</DeliveryNoteLineID>"
                "</DeliveryNoteReference><LineTaxAmount>0</LineTaxAmount></InvoiceLine></InvoiceLines></InvoiceItems>");
}

TEST(XmlWriter, ValueForms) {
  Owned document(reinterpret_cast<Document*>(pay_new()));
  Pay* pay = as_pay(document.get());
  pay->Payments = pointer_list_new();
  Payment* p = payment_new();
  store_integer(&p->PaymentOptions, 5 | 8);  // bit 3 lies beyond the names and is ignored
  store_decimal(&p->Amount, 12.5);
  store_text(&p->PaymentNote, "a<b>&c");
  p->StandingOrderExt = standing_order_ext_new();
  store_integer(&p->StandingOrderExt->Month, 0);  // no known bit: no element
  store_integer(&p->StandingOrderExt->Day, -1);
  store_text(&p->StandingOrderExt->Periodicity, "B");
  p->DirectDebitExt = direct_debit_ext_new();
  store_integer(&p->DirectDebitExt->DirectDebitScheme, 1);
  store_integer(&p->DirectDebitExt->DirectDebitType, 2);  // outside the table: nothing
  store_text(&p->DirectDebitExt->OriginatorsReferenceInformation, "O");
  store_text(&p->DirectDebitExt->ContractID, "K");
  store_decimal(&p->DirectDebitExt->MaxAmount, 100);
  pointer_list_append(pay->Payments, p);
  Payment* q = payment_new();
  q->StandingOrderExt = standing_order_ext_new();
  store_text(&q->StandingOrderExt->Periodicity, "x");  // no such code: nothing, so no record
  store_decimal(&q->Amount, 0);
  pointer_list_append(pay->Payments, q);
  EXPECT_EQ(written(document.get()),
            kDeclaration + root("Pay", "Pay") +
                "<Payments><Payment><PaymentOptions>paymentorder directdebit</PaymentOptions><Amount>12.5</Amount>"
                "<PaymentNote>a&lt;b&gt;&amp;c</PaymentNote>"
                "<StandingOrderExt><Day>-1</Day><Periodicity>Bimonthly</Periodicity></StandingOrderExt>"
                "<DirectDebitExt><DirectDebitScheme>SEPA</DirectDebitScheme><ContractID>K</ContractID>"
                "<OriginatorsReferenceInformation>O</OriginatorsReferenceInformation><MaxAmount>100</MaxAmount>"
                "</DirectDebitExt></Payment><Payment><Amount>0</Amount></Payment></Payments></Pay>");
}

TEST(XmlWriter, RootAndTypeFromTheHeader) {
  const struct {
    unsigned char byte0, byte1;
    int status;
    const char* expected;  // xsi:type, or the message
  } cases[] = {
      {0x10, 0x00, 0, "Invoice"},
      {0x10, 0x40, 0, "AdvanceInvoice"},
      {0x10, 0x2F, 0, "CreditNote"},  // reserved bits do not matter
      {0x10, 0x50, ERROR_XML, "Error wrong invoice document type"},
      {0x00, 0x10, ERROR_XML, "Error in getting root and type"},
      {0x20, 0x10, ERROR_XML, "Error in getting root and type"},
      {0x30, 0x00, ERROR_XML, "Error in getting root and type"},
  };
  for (const auto& c : cases) {
    Owned document(reinterpret_cast<Document*>(invoice_new()));
    document->header.bytes[0] = c.byte0;
    document->header.bytes[1] = c.byte1;
    char* text = nullptr;
    size_t length = 7;
    const int status = write_xml_document(document.get(), &text, &length);
    EXPECT_EQ(status, c.status) << c.expected;
    if (status) {
      EXPECT_STREQ(error_state().message, c.expected);
      EXPECT_EQ(text, nullptr);
      EXPECT_EQ(length, 7u);
    } else {
      EXPECT_EQ(std::string(text, length), kDeclaration + root("Invoice", c.expected) + "</Invoice>");
      std::free(text);
    }
  }
  // A later version is not written at all.
  Owned later(reinterpret_cast<Document*>(pay_new()));
  later->header.bytes[0] = 0x01;
  char* text = nullptr;
  EXPECT_EQ(write_xml_document(later.get(), &text, nullptr), 0);
  EXPECT_EQ(text, nullptr);
}
