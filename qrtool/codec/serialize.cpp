#include "qrtool/codec/serialize.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qrtool/base/error_state.h"
#include "qrtool/document/decimal_text.h"
#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/pay.h"

namespace {

// The kind a header byte 0 names: everything below 0x10 is a Pay, whatever its version.
int kind_of(unsigned char byte0) { return byte0 < 0x10 ? kDocumentPay : byte0 >> 4; }

// ---- Writing ---------------------------------------------------------------------------------

class Writer {
 public:
  explicit Writer(FieldSequence* sequence) : sequence_(sequence) {}

  void text(const char* value) { sequence_append(sequence_, value); }
  void empty(int n = 1) {
    for (int i = 0; i < n; ++i) sequence_append(sequence_, nullptr);
  }
  void integer(const int32_t* value) {
    if (value) {
      text(std::to_string(*value).c_str());
    } else {
      empty();
    }
  }
  void decimal(const double* value) {
    if (value) {
      text(decimal_text(*value).c_str());
    } else {
      empty();
    }
  }
  // YYYY-MM-DD becomes YYYYMMDD; a text of any other length is written empty.
  void date(const char* value) {
    if (!value || std::strlen(value) != 10) return empty();
    const char digits[9] = {value[0], value[1], value[2], value[3], value[5],
                            value[6], value[8], value[9], '\0'};
    text(digits);
  }
  void count(const PointerList* list) { text(std::to_string(list ? list->count : 0).c_str()); }
  void flag(const void* record) { text(record ? "1" : "0"); }

 private:
  FieldSequence* sequence_;
};

void write_payment(Writer& w, const Payment* p) {
  if (!p) {
    w.empty(9);
    w.text("0");
    w.text("0");
    w.text("0");
    return;
  }
  w.integer(p->PaymentOptions);
  w.decimal(p->Amount);
  w.text(p->CurrencyCode);
  w.date(p->PaymentDueDate);
  w.text(p->VariableSymbol);
  w.text(p->ConstantSymbol);
  w.text(p->SpecificSymbol);
  w.text(p->OriginatorsReferenceInformation);
  w.text(p->PaymentNote);
  w.count(p->BankAccounts);
  for (unsigned i = 0; p->BankAccounts && i < p->BankAccounts->count; ++i) {
    const auto* account = static_cast<const BankAccount*>(p->BankAccounts->items[i]);
    if (!account) {
      w.empty(2);
      continue;
    }
    w.text(account->IBAN);
    w.text(account->BIC);
  }
  w.flag(p->StandingOrderExt);
  if (const StandingOrderExt* s = p->StandingOrderExt) {
    w.integer(s->Day);
    w.integer(s->Month);
    w.text(s->Periodicity);
    w.date(s->LastDate);
  }
  w.flag(p->DirectDebitExt);
  if (const DirectDebitExt* d = p->DirectDebitExt) {
    w.integer(d->DirectDebitScheme);
    w.integer(d->DirectDebitType);
    w.text(d->VariableSymbol);
    w.text(d->SpecificSymbol);
    w.text(d->OriginatorsReferenceInformation);
    w.text(d->MandateID);
    w.text(d->CreditorID);
    w.text(d->ContractID);
    w.decimal(d->MaxAmount);
    w.date(d->ValidTillDate);
  }
}

void write_pay(Writer& w, const Pay* pay) {
  w.text(pay->InvoiceID);
  w.count(pay->Payments);
  for (unsigned i = 0; pay->Payments && i < pay->Payments->count; ++i) {
    write_payment(w, static_cast<const Payment*>(pay->Payments->items[i]));
  }
}

void write_invoice(Writer& w, const Invoice* inv) {
  w.text(inv->InvoiceID);
  w.date(inv->IssueDate);
  w.date(inv->TaxPointDate);
  w.text(inv->OrderID);
  w.text(inv->DeliveryNoteID);
  w.text(inv->LocalCurrencyCode);
  w.text(inv->ForeignCurrencyCode);
  w.decimal(inv->CurrRate);
  w.decimal(inv->ReferenceCurrRate);
  if (const SupplierParty* s = inv->SupplierParty) {
    w.text(s->PartyName);
    w.text(s->CompanyTaxID);
    w.text(s->CompanyVATID);
    w.text(s->CompanyRegisterID);
    if (const PostalAddress* a = s->PostalAddress) {
      w.text(a->StreetName);
      w.text(a->BuildingNumber);
      w.text(a->CityName);
      w.text(a->PostalZone);
      w.text(a->State);
      w.text(a->Country);
    } else {
      w.empty(6);
    }
    if (const Contact* c = s->Contact) {
      w.text(c->Name);
      w.text(c->Telephone);
      w.text(c->EMail);
    } else {
      w.empty(3);
    }
  } else {
    w.empty(13);
  }
  if (const CustomerParty* c = inv->CustomerParty) {
    w.text(c->PartyName);
    w.text(c->CompanyTaxID);
    w.text(c->CompanyVATID);
    w.text(c->CompanyRegisterID);
    w.text(c->PartyIdentification);
  } else {
    w.empty(5);
  }
  w.integer(inv->NumberOfInvoiceLines);
  w.text(inv->InvoiceDescription);
  if (const SingleInvoiceLine* l = inv->SingleInvoiceLine) {
    w.text(l->OrderLineID);
    w.text(l->DeliveryNoteLineID);
    w.text(l->ItemName);
    w.text(l->ItemEANCode);
    w.date(l->PeriodFromDate);
    w.date(l->PeriodToDate);
    w.decimal(l->InvoicedQuantity);
  } else {
    w.empty(7);
  }
  const PointerList* summaries = inv->TaxCategorySummaries;
  w.count(summaries);
  for (unsigned i = 0; summaries && i < summaries->count; ++i) {
    const auto* t = static_cast<const TaxCategorySummary*>(summaries->items[i]);
    if (!t) {
      w.empty(5);
      continue;
    }
    w.decimal(t->ClassifiedTaxCategory);
    w.decimal(t->TaxExclusiveAmount);
    w.decimal(t->TaxAmount);
    w.decimal(t->AlreadyClaimedTaxExclusiveAmount);
    w.decimal(t->AlreadyClaimedTaxAmount);
  }
  if (const MonetarySummary* m = inv->MonetarySummary) {
    w.decimal(m->PayableRoundingAmount);
    w.decimal(m->PaidDepositsAmount);
  } else {
    w.empty(2);
  }
  w.integer(inv->PaymentMeans);
}

void write_invoice_items(Writer& w, const InvoiceItems* items) {
  w.text(items->InvoiceID);
  w.text(items->FirstInvoiceLineID);
  w.count(items->InvoiceLines);
  for (unsigned i = 0; items->InvoiceLines && i < items->InvoiceLines->count; ++i) {
    const auto* l = static_cast<const InvoiceLine*>(items->InvoiceLines->items[i]);
    if (!l) {
      w.empty(12);
      continue;
    }
    if (const OrderReference* o = l->OrderReference) {
      w.text(o->OrderID);
      w.text(o->OrderLineID);
    } else {
      w.empty(2);
    }
    if (const DeliveryNoteReference* d = l->DeliveryNoteReference) {
      w.text(d->DeliveryNoteID);
      w.text(d->DeliveryNoteLineID);
    } else {
      w.empty(2);
    }
    w.text(l->ItemName);
    w.text(l->ItemEANCode);
    w.date(l->PeriodFromDate);
    w.date(l->PeriodToDate);
    w.decimal(l->InvoicedQuantity);
    w.decimal(l->UnitPriceTaxExclusiveAmount);
    w.decimal(l->UnitPriceTaxAmount);
    w.decimal(l->ClassifiedTaxCategory);
  }
}

// ---- Reading ---------------------------------------------------------------------------------

int out_of_memory() { return set_error_message(ERROR_IO, "Not enough memory. "); }

long to_long(const char* field) {
  errno = 0;
  const long value = std::strtol(field, nullptr, 10);
  // Saturate like a 32-bit strtol, so that an overlong number never wraps into a small one.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return value;
}

// As the XML reader converts decimals; a field that does not read to its end gives 0.
double to_double(const char* field) {
  double value = 0;
  return read_decimal(field, &value) ? value : 0;
}

class Reader {
 public:
  explicit Reader(FieldSequence* sequence) : sequence_(sequence) {}

  int status() const { return status_; }
  // True while fields are left: a list entry starts only when there is something to read.
  bool more() const { return sequence_->position < sequence_->fields.size(); }

  void text(char** leaf) {
    if (const char* field = sequence_next(sequence_)) keep(store_text(leaf, field));
  }
  void integer(int32_t** leaf) {
    if (const char* field = sequence_next(sequence_)) {
      keep(store_integer(leaf, static_cast<int32_t>(to_long(field))));
    }
  }
  void decimal(double** leaf) {
    if (const char* field = sequence_next(sequence_)) keep(store_decimal(leaf, to_double(field)));
  }
  void date(char** leaf) {
    const char* field = sequence_next(sequence_);
    if (!field || std::strlen(field) < 8) return;
    const char text[11] = {field[0], field[1], field[2], field[3], '-', field[4],
                           field[5], '-',      field[6], field[7], '\0'};
    keep(store_text(leaf, text));
  }
  // A count or a presence flag: absent reads as 0.
  long number() {
    const char* field = sequence_next(sequence_);
    return field ? to_long(field) : 0;
  }
  // Keeps the first failure; records allocated after it are still filled harmlessly.
  void keep(int status) {
    if (!status_) status_ = status;
  }
  template <typename T>
  T* record(T* created) {
    if (!created) keep(out_of_memory());
    return created;
  }
  PointerList* list() {
    PointerList* created = pointer_list_new();
    if (!created) keep(out_of_memory());
    return created;
  }
  // Adds a read entry to its list; an entry the list cannot take is released at once.
  template <typename T>
  void append(PointerList* list, T* item, void (*release)(T*)) {
    if (!item) return;
    const int status = pointer_list_append(list, item);
    if (status) release(item);
    keep(status);
  }

 private:
  FieldSequence* sequence_;
  int status_ = 0;
};

BankAccount* read_bank_account(Reader& r) {
  BankAccount* a = r.record(bank_account_new());
  if (!a) return nullptr;
  r.text(&a->IBAN);
  r.text(&a->BIC);
  return a;
}

Payment* read_payment(Reader& r) {
  Payment* p = r.record(payment_new());
  if (!p) return nullptr;
  r.integer(&p->PaymentOptions);
  r.decimal(&p->Amount);
  r.text(&p->CurrencyCode);
  r.date(&p->PaymentDueDate);
  r.text(&p->VariableSymbol);
  r.text(&p->ConstantSymbol);
  r.text(&p->SpecificSymbol);
  r.text(&p->OriginatorsReferenceInformation);
  r.text(&p->PaymentNote);
  const long accounts = r.number();
  p->BankAccounts = r.list();
  for (long i = 0; p->BankAccounts && i < accounts && r.more() && !r.status(); ++i) {
    r.append(p->BankAccounts, read_bank_account(r), bank_account_free);
  }
  if (r.number() != 0 && (p->StandingOrderExt = r.record(standing_order_ext_new()))) {
    StandingOrderExt* s = p->StandingOrderExt;
    r.integer(&s->Day);
    r.integer(&s->Month);
    r.text(&s->Periodicity);
    r.date(&s->LastDate);
  }
  if (r.number() != 0 && (p->DirectDebitExt = r.record(direct_debit_ext_new()))) {
    DirectDebitExt* d = p->DirectDebitExt;
    r.integer(&d->DirectDebitScheme);
    r.integer(&d->DirectDebitType);
    r.text(&d->VariableSymbol);
    r.text(&d->SpecificSymbol);
    r.text(&d->OriginatorsReferenceInformation);
    r.text(&d->MandateID);
    r.text(&d->CreditorID);
    r.text(&d->ContractID);
    r.decimal(&d->MaxAmount);
    r.date(&d->ValidTillDate);
  }
  return p;
}

void read_pay(Reader& r, Pay* pay) {
  r.text(&pay->InvoiceID);
  const long payments = r.number();
  pay->Payments = r.list();
  for (long i = 0; pay->Payments && i < payments && r.more() && !r.status(); ++i) {
    r.append(pay->Payments, read_payment(r), payment_free);
  }
}

bool all_absent(const SingleInvoiceLine* l) {
  return !l->OrderLineID && !l->DeliveryNoteLineID && !l->ItemName && !l->ItemEANCode &&
         !l->PeriodFromDate && !l->PeriodToDate && !l->InvoicedQuantity;
}

void read_invoice(Reader& r, Invoice* inv) {
  r.text(&inv->InvoiceID);
  r.date(&inv->IssueDate);
  r.date(&inv->TaxPointDate);
  r.text(&inv->OrderID);
  r.text(&inv->DeliveryNoteID);
  r.text(&inv->LocalCurrencyCode);
  r.text(&inv->ForeignCurrencyCode);
  r.decimal(&inv->CurrRate);
  r.decimal(&inv->ReferenceCurrRate);
  if (SupplierParty* s = inv->SupplierParty = r.record(supplier_party_new())) {
    r.text(&s->PartyName);
    r.text(&s->CompanyTaxID);
    r.text(&s->CompanyVATID);
    r.text(&s->CompanyRegisterID);
    if (PostalAddress* a = s->PostalAddress = r.record(postal_address_new())) {
      r.text(&a->StreetName);
      r.text(&a->BuildingNumber);
      r.text(&a->CityName);
      r.text(&a->PostalZone);
      r.text(&a->State);
      r.text(&a->Country);
    }
    if (Contact* c = s->Contact = r.record(contact_new())) {
      r.text(&c->Name);
      r.text(&c->Telephone);
      r.text(&c->EMail);
    }
  }
  if (CustomerParty* c = inv->CustomerParty = r.record(customer_party_new())) {
    r.text(&c->PartyName);
    r.text(&c->CompanyTaxID);
    r.text(&c->CompanyVATID);
    r.text(&c->CompanyRegisterID);
    r.text(&c->PartyIdentification);
  }
  r.integer(&inv->NumberOfInvoiceLines);
  r.text(&inv->InvoiceDescription);
  if (SingleInvoiceLine* l = inv->SingleInvoiceLine = r.record(single_invoice_line_new())) {
    r.text(&l->OrderLineID);
    r.text(&l->DeliveryNoteLineID);
    r.text(&l->ItemName);
    r.text(&l->ItemEANCode);
    r.date(&l->PeriodFromDate);
    r.date(&l->PeriodToDate);
    r.decimal(&l->InvoicedQuantity);
    if (all_absent(l)) {
      single_invoice_line_free(l);
      inv->SingleInvoiceLine = nullptr;
    }
  }
  const long summaries = r.number();
  inv->TaxCategorySummaries = r.list();
  for (long i = 0; inv->TaxCategorySummaries && i < summaries && r.more() && !r.status(); ++i) {
    TaxCategorySummary* t = r.record(tax_category_summary_new());
    if (!t) break;
    r.decimal(&t->ClassifiedTaxCategory);
    r.decimal(&t->TaxExclusiveAmount);
    r.decimal(&t->TaxAmount);
    r.decimal(&t->AlreadyClaimedTaxExclusiveAmount);
    r.decimal(&t->AlreadyClaimedTaxAmount);
    r.append(inv->TaxCategorySummaries, t, tax_category_summary_free);
  }
  if (MonetarySummary* m = inv->MonetarySummary = r.record(monetary_summary_new())) {
    r.decimal(&m->PayableRoundingAmount);
    r.decimal(&m->PaidDepositsAmount);
  }
  r.integer(&inv->PaymentMeans);
}

void read_invoice_items(Reader& r, InvoiceItems* items) {
  r.text(&items->InvoiceID);
  r.text(&items->FirstInvoiceLineID);
  const long lines = r.number();
  items->InvoiceLines = r.list();
  for (long i = 0; items->InvoiceLines && i < lines && r.more() && !r.status(); ++i) {
    InvoiceLine* l = r.record(invoice_line_new());
    if (!l) break;
    if (OrderReference* o = l->OrderReference = r.record(order_reference_new())) {
      r.text(&o->OrderID);
      r.text(&o->OrderLineID);
    }
    if (DeliveryNoteReference* d = l->DeliveryNoteReference = r.record(delivery_note_reference_new())) {
      r.text(&d->DeliveryNoteID);
      r.text(&d->DeliveryNoteLineID);
    }
    r.text(&l->ItemName);
    r.text(&l->ItemEANCode);
    r.date(&l->PeriodFromDate);
    r.date(&l->PeriodToDate);
    r.decimal(&l->InvoicedQuantity);
    r.decimal(&l->UnitPriceTaxExclusiveAmount);
    r.decimal(&l->UnitPriceTaxAmount);
    r.decimal(&l->ClassifiedTaxCategory);
    r.append(items->InvoiceLines, l, invoice_line_free);
  }
}

}  // namespace

int serialize_document(FieldSequence* sequence, const Document* document) {
  if (!document) return set_error_message(ERROR_NULL_POINTER, "Document cannot be NULL.");
  sequence->header = static_cast<uint16_t>(document->header.bytes[0] | (document->header.bytes[1] << 8));
  Writer w(sequence);
  switch (kind_of(document->header.bytes[0])) {
    case kDocumentPay: write_pay(w, as_pay(document)); break;
    case kDocumentInvoice: write_invoice(w, as_invoice(document)); break;
    case kDocumentInvoiceItems: write_invoice_items(w, as_invoice_items(document)); break;
    default: break;
  }
  return 0;
}

int deserialize_document(FieldSequence* sequence, Document** out_document) {
  const unsigned char byte0 = sequence->header & 0xFF;
  Document* document = nullptr;
  switch (kind_of(byte0)) {
    case kDocumentPay: document = reinterpret_cast<Document*>(pay_new()); break;
    case kDocumentInvoice: document = reinterpret_cast<Document*>(invoice_new()); break;
    case kDocumentInvoiceItems: document = reinterpret_cast<Document*>(invoice_items_new()); break;
    default: return 0;
  }
  if (!document) return out_of_memory();
  document->header.bytes[0] = byte0;
  document->header.bytes[1] = static_cast<unsigned char>(sequence->header >> 8);
  Reader r(sequence);
  switch (kind_of(byte0)) {
    case kDocumentPay: read_pay(r, as_pay(document)); break;
    case kDocumentInvoice: read_invoice(r, as_invoice(document)); break;
    default: read_invoice_items(r, as_invoice_items(document)); break;
  }
  if (r.status()) {
    destroy_document(document);
    return r.status();
  }
  *out_document = document;
  return 0;
}
