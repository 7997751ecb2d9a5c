#include "qrtool/document/xml_writer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "qrtool/base/error_state.h"
#include "qrtool/document/decimal_text.h"
#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/pay.h"
#include "qrtool/document/vocabulary.h"

namespace {

// Element text for the fields of one record; records and lists nest a fresh Content each, so
// that one left empty writes no element at all.
class Content {
 public:
  const std::string& text() const { return text_; }

  void text(const char* name, const char* value) {
    if (!value || !*value) return;
    std::string escaped;
    for (const char* c = value; *c; ++c) {
      switch (*c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        // A reader turns a carriage return written as such into a line feed.
        case '\r': escaped += "&#13;"; break;
        default: escaped += *c;
      }
    }
    element(name, escaped);
  }
  void integer(const char* name, const int32_t* value) {
    if (value) element(name, std::to_string(*value));
  }
  void decimal(const char* name, const double* value) {
    if (value) element(name, decimal_text(*value));
  }
  template <size_t N>
  void enumeration(const char* name, const int32_t* value, const std::array<const char*, N>& names) {
    if (value && *value >= 0 && static_cast<size_t>(*value) < N) element(name, names[*value]);
  }
  template <size_t N>
  void set(const char* name, const int32_t* value, const std::array<const char*, N>& names) {
    if (!value) return;
    std::string words;
    for (size_t k = 0; k < N; ++k) {
      if (!(*value & (1 << k))) continue;
      if (!words.empty()) words += ' ';
      words += names[k];
    }
    if (!words.empty()) element(name, words);
  }
  void periodicity(const char* name, const char* code) {
    if (!code) return;
    for (const PeriodicityName& p : kPeriodicities) {
      if (std::strcmp(p.code, code) == 0) return element(name, p.name);
    }
  }
  void record(const char* name, const Content& inner) {
    if (!inner.text_.empty()) element(name, inner.text_);
  }

 private:
  void element(const char* name, const std::string& value) {
    if (value.empty()) return;
    text_ += '<';
    text_ += name;
    text_ += '>';
    text_ += value;
    text_ += "</";
    text_ += name;
    text_ += '>';
  }

  std::string text_;
};

// The wrapper element around one record element per non-null entry.
template <typename T, typename F>
void list(Content& out, const char* wrapper, const char* item, const PointerList* entries, F write) {
  if (!entries) return;
  Content items;
  for (unsigned i = 0; i < entries->count; ++i) {
    const T* entry = static_cast<const T*>(entries->items[i]);
    if (!entry) continue;
    Content one;
    write(one, entry);
    items.record(item, one);
  }
  out.record(wrapper, items);
}

void payment(Content& c, const Payment* p) {
  c.set("PaymentOptions", p->PaymentOptions, kPaymentOptionNames);
  c.decimal("Amount", p->Amount);
  c.text("CurrencyCode", p->CurrencyCode);
  c.text("PaymentDueDate", p->PaymentDueDate);
  c.text("VariableSymbol", p->VariableSymbol);
  c.text("ConstantSymbol", p->ConstantSymbol);
  c.text("SpecificSymbol", p->SpecificSymbol);
  c.text("OriginatorsReferenceInformation", p->OriginatorsReferenceInformation);
  c.text("PaymentNote", p->PaymentNote);
  list<BankAccount>(c, "BankAccounts", "BankAccount", p->BankAccounts,
                    [](Content& a, const BankAccount* account) {
                      a.text("IBAN", account->IBAN);
                      a.text("BIC", account->BIC);
                    });
  if (const StandingOrderExt* s = p->StandingOrderExt) {
    Content ext;
    ext.integer("Day", s->Day);
    ext.set("Month", s->Month, kMonthNames);
    ext.periodicity("Periodicity", s->Periodicity);
    ext.text("LastDate", s->LastDate);
    c.record("StandingOrderExt", ext);
  }
  if (const DirectDebitExt* d = p->DirectDebitExt) {
    Content ext;
    ext.enumeration("DirectDebitScheme", d->DirectDebitScheme, kDirectDebitSchemeNames);
    ext.enumeration("DirectDebitType", d->DirectDebitType, kDirectDebitTypeNames);
    ext.text("VariableSymbol", d->VariableSymbol);
    ext.text("SpecificSymbol", d->SpecificSymbol);
    ext.text("MandateID", d->MandateID);
    ext.text("CreditorID", d->CreditorID);
    ext.text("ContractID", d->ContractID);
    ext.text("OriginatorsReferenceInformation", d->OriginatorsReferenceInformation);
    ext.decimal("MaxAmount", d->MaxAmount);
    ext.text("ValidTillDate", d->ValidTillDate);
    c.record("DirectDebitExt", ext);
  }
}

void pay(Content& c, const Pay* p) {
  c.text("InvoiceID", p->InvoiceID);
  list<Payment>(c, "Payments", "Payment", p->Payments, payment);
}

void supplier(Content& c, const SupplierParty* s) {
  Content party;
  party.text("PartyName", s->PartyName);
  party.text("CompanyTaxID", s->CompanyTaxID);
  party.text("CompanyVATID", s->CompanyVATID);
  party.text("CompanyRegisterID", s->CompanyRegisterID);
  if (const PostalAddress* a = s->PostalAddress) {
    Content address;
    address.text("StreetName", a->StreetName);
    address.text("BuildingNumber", a->BuildingNumber);
    address.text("CityName", a->CityName);
    address.text("PostalZone", a->PostalZone);
    address.text("State", a->State);
    address.text("Country", a->Country);
    party.record("PostalAddress", address);
  }
  if (const Contact* k = s->Contact) {
    Content contact;
    contact.text("Name", k->Name);
    contact.text("Telephone", k->Telephone);
    contact.text("EMail", k->EMail);
    party.record("Contact", contact);
  }
  c.record("SupplierParty", party);
}

void invoice(Content& c, const Invoice* inv) {
  c.text("InvoiceID", inv->InvoiceID);
  c.text("IssueDate", inv->IssueDate);
  c.text("TaxPointDate", inv->TaxPointDate);
  c.text("OrderID", inv->OrderID);
  c.text("DeliveryNoteID", inv->DeliveryNoteID);
  c.text("LocalCurrencyCode", inv->LocalCurrencyCode);
  c.text("ForeignCurrencyCode", inv->ForeignCurrencyCode);
  c.decimal("CurrRate", inv->CurrRate);
  c.decimal("ReferenceCurrRate", inv->ReferenceCurrRate);
  if (inv->SupplierParty) supplier(c, inv->SupplierParty);
  if (const CustomerParty* k = inv->CustomerParty) {
    Content party;
    party.text("PartyName", k->PartyName);
    party.text("CompanyTaxID", k->CompanyTaxID);
    party.text("CompanyVATID", k->CompanyVATID);
    party.text("CompanyRegisterID", k->CompanyRegisterID);
    party.text("PartyIdentification", k->PartyIdentification);
    c.record("CustomerParty", party);
  }
  c.integer("NumberOfInvoiceLines", inv->NumberOfInvoiceLines);
  c.text("InvoiceDescription", inv->InvoiceDescription);
  if (const SingleInvoiceLine* l = inv->SingleInvoiceLine) {
    Content line;
    line.text("OrderLineID", l->OrderLineID);
    line.text("DeliveryNoteLineID", l->DeliveryNoteLineID);
    line.text("ItemName", l->ItemName);
    line.text("ItemEANCode", l->ItemEANCode);
    line.text("PeriodFromDate", l->PeriodFromDate);
    line.text("PeriodToDate", l->PeriodToDate);
    line.decimal("InvoicedQuantity", l->InvoicedQuantity);
    line.decimal("UnitPriceTaxExclusiveAmount", l->UnitPriceTaxExclusiveAmount);
    line.decimal("UnitPriceTaxInclusiveAmount", l->UnitPriceTaxInclusiveAmount);
    line.decimal("UnitPriceTaxAmount", l->UnitPriceTaxAmount);
    c.record("SingleInvoiceLine", line);
  }
  list<TaxCategorySummary>(c, "TaxCategorySummaries", "TaxCategorySummary", inv->TaxCategorySummaries,
                           [](Content& s, const TaxCategorySummary* t) {
                             s.decimal("ClassifiedTaxCategory", t->ClassifiedTaxCategory);
                             s.decimal("TaxExclusiveAmount", t->TaxExclusiveAmount);
                             s.decimal("TaxInclusiveAmount", t->TaxInclusiveAmount);
                             s.decimal("TaxAmount", t->TaxAmount);
                             s.decimal("AlreadyClaimedTaxExclusiveAmount", t->AlreadyClaimedTaxExclusiveAmount);
                             s.decimal("AlreadyClaimedTaxInclusiveAmount", t->AlreadyClaimedTaxInclusiveAmount);
                             s.decimal("AlreadyClaimedTaxAmount", t->AlreadyClaimedTaxAmount);
                             s.decimal("DifferenceTaxExclusiveAmount", t->DifferenceTaxExclusiveAmount);
                             s.decimal("DifferenceTaxInclusiveAmount", t->DifferenceTaxInclusiveAmount);
                             s.decimal("DifferenceTaxAmount", t->DifferenceTaxAmount);
                           });
  if (const MonetarySummary* m = inv->MonetarySummary) {
    Content sum;
    sum.decimal("TaxExclusiveAmount", m->TaxExclusiveAmount);
    sum.decimal("TaxInclusiveAmount", m->TaxInclusiveAmount);
    sum.decimal("TaxAmount", m->TaxAmount);
    sum.decimal("AlreadyClaimedTaxExclusiveAmount", m->AlreadyClaimedTaxExclusiveAmount);
    sum.decimal("AlreadyClaimedTaxInclusiveAmount", m->AlreadyClaimedTaxInclusiveAmount);
    sum.decimal("AlreadyClaimedTaxAmount", m->AlreadyClaimedTaxAmount);
    sum.decimal("DifferenceTaxExclusiveAmount", m->DifferenceTaxExclusiveAmount);
    sum.decimal("DifferenceTaxInclusiveAmount", m->DifferenceTaxInclusiveAmount);
    sum.decimal("DifferenceTaxAmount", m->DifferenceTaxAmount);
    sum.decimal("PayableRoundingAmount", m->PayableRoundingAmount);
    sum.decimal("PaidDepositsAmount", m->PaidDepositsAmount);
    sum.decimal("PayableAmount", m->PayableAmount);
    c.record("MonetarySummary", sum);
  }
  c.set("PaymentMeans", inv->PaymentMeans, kPaymentMeansNames);
}

void invoice_line(Content& c, const InvoiceLine* l) {
  if (const OrderReference* o = l->OrderReference) {
    Content ref;
    ref.text("OrderID", o->OrderID);
    ref.text("OrderLineID", o->OrderLineID);
    c.record("OrderReference", ref);
  }
  if (const DeliveryNoteReference* d = l->DeliveryNoteReference) {
    Content ref;
    ref.text("DeliveryNoteID", d->DeliveryNoteID);
    ref.text("DeliveryNoteLineID", d->DeliveryNoteLineID);
    c.record("DeliveryNoteReference", ref);
  }
  c.text("ItemName", l->ItemName);
  c.text("ItemEANCode", l->ItemEANCode);
  c.text("PeriodFromDate", l->PeriodFromDate);
  c.text("PeriodToDate", l->PeriodToDate);
  c.decimal("InvoicedQuantity", l->InvoicedQuantity);
  c.decimal("UnitPriceTaxExclusiveAmount", l->UnitPriceTaxExclusiveAmount);
  c.decimal("UnitPriceTaxInclusiveAmount", l->UnitPriceTaxInclusiveAmount);
  c.decimal("UnitPriceTaxAmount", l->UnitPriceTaxAmount);
  c.decimal("LineTaxExclusiveAmount", l->LineTaxExclusiveAmount);
  c.decimal("LineTaxInclusiveAmount", l->LineTaxInclusiveAmount);
  c.decimal("LineTaxAmount", l->LineTaxAmount);
  c.decimal("ClassifiedTaxCategory", l->ClassifiedTaxCategory);
}

void invoice_items(Content& c, const InvoiceItems* items) {
  c.text("InvoiceID", items->InvoiceID);
  c.text("FirstInvoiceLineID", items->FirstInvoiceLineID);
  list<InvoiceLine>(c, "InvoiceLines", "InvoiceLine", items->InvoiceLines, invoice_line);
}

// Root element name and xsi:type of the header, or code 9.
int root_and_type(const Document* document, const char** root, const char** type) {
  const int kind = document_kind(document);
  const int doc_type = document_type(document);
  if (kind == kDocumentInvoice) {
    if (doc_type >= static_cast<int>(kInvoiceTypeNames.size())) {
      return set_error_message(ERROR_XML, "Error wrong invoice document type");
    }
    *root = "Invoice";
    *type = kInvoiceTypeNames[doc_type];
    return 0;
  }
  if ((kind != kDocumentPay && kind != kDocumentInvoiceItems) || doc_type != 0) {
    return set_error_message(ERROR_XML, "Error in getting root and type");
  }
  *root = *type = kind == kDocumentPay ? "Pay" : "InvoiceItems";
  return 0;
}

}  // namespace

int write_xml_document(const Document* document, char** out_text, size_t* out_length) {
  if (!document) return set_error_message(ERROR_NULL_POINTER, "Document cannot be NULL.");
  const char* root = nullptr;
  const char* type = nullptr;
  if (int status = root_and_type(document, &root, &type)) return status;
  // Only version 0 is defined; a later one has content this writer cannot know.
  if (document_version(document) != 0) return 0;

  Content content;
  switch (document_kind(document)) {
    case kDocumentPay: pay(content, as_pay(document)); break;
    case kDocumentInvoice: invoice(content, as_invoice(document)); break;
    default: invoice_items(content, as_invoice_items(document)); break;
  }
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  xml += std::string("<") + root + " xmlns:xsi=\"" + kSchemaInstanceNamespace + "\" xsi:type=\"" +
         type + "\" xmlns=\"" + kQuorvexNamespace + "\">";
  xml += content.text();
  xml += std::string("</") + root + ">";

  if (out_text) {
    char* text = static_cast<char*>(std::malloc(xml.size() + 1));
    if (!text) return set_error_message(ERROR_IO, "Not enough memory. ");
    std::memcpy(text, xml.c_str(), xml.size() + 1);
    *out_text = text;
  }
  if (out_length) *out_length = xml.size();
  return 0;
}
