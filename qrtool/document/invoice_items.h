// The InvoiceItems document: the lines of an invoice.
#pragma once

#include "qrtool/document/document.h"
#include "qrtool/document/pointer_list.h"

struct OrderReference {
  char* OrderID;
  char* OrderLineID;
};

struct DeliveryNoteReference {
  char* DeliveryNoteID;
  char* DeliveryNoteLineID;
};

struct InvoiceLine {
  struct OrderReference* OrderReference;
  struct DeliveryNoteReference* DeliveryNoteReference;
  char* ItemName;
  char* ItemEANCode;
  char* PeriodFromDate;
  char* PeriodToDate;
  double* InvoicedQuantity;
  double* UnitPriceTaxExclusiveAmount;
  double* UnitPriceTaxInclusiveAmount;  // derived
  double* UnitPriceTaxAmount;
  double* LineTaxExclusiveAmount;  // derived
  double* LineTaxInclusiveAmount;  // derived
  double* LineTaxAmount;           // derived
  double* ClassifiedTaxCategory;
};

struct InvoiceItems {
  Document document;  // first, so that a Document* of kind 2 is an InvoiceItems*
  char* InvoiceID;
  char* FirstInvoiceLineID;
  PointerList* InvoiceLines;  // of InvoiceLine
};

// Zeroed records (every field absent), or null when memory runs out.
InvoiceItems* invoice_items_new();
InvoiceLine* invoice_line_new();
OrderReference* order_reference_new();
DeliveryNoteReference* delivery_note_reference_new();

// Release a record with everything it owns; null is ignored.
void invoice_line_free(InvoiceLine* line);
void order_reference_free(OrderReference* reference);
void delivery_note_reference_free(DeliveryNoteReference* reference);

inline InvoiceItems* as_invoice_items(Document* document) {
  return reinterpret_cast<InvoiceItems*>(document);
}
inline const InvoiceItems* as_invoice_items(const Document* document) {
  return reinterpret_cast<const InvoiceItems*>(document);
}
