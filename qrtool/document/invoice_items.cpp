#include "qrtool/document/invoice_items.h"

#include <cstdlib>
#include <initializer_list>

#include "qrtool/document/record_memory.h"
#include "qrtool/document/rules.h"

namespace {

void destroy_invoice_items(Document* document) {
  if (!document) return;
  InvoiceItems* items = as_invoice_items(document);
  std::free(items->InvoiceID);
  std::free(items->FirstInvoiceLineID);
  free_record_list(items->InvoiceLines, invoice_line_free);
  std::free(items);
}

// The build compiles this library without floating contraction: each product and sum is rounded
// to a double before it is used.
int compute_invoice_items_totals(Document* document) {
  const PointerList* lines = as_invoice_items(document)->InvoiceLines;
  if (!lines) return 0;
  for (unsigned i = 0; i < lines->count; ++i) {
    auto* line = static_cast<InvoiceLine*>(lines->items[i]);
    if (!line) continue;
    const double e = decimal_value(line->UnitPriceTaxExclusiveAmount);
    const double t = decimal_value(line->UnitPriceTaxAmount);
    const double q = decimal_value(line->InvoicedQuantity);
    const double inclusive = e + t;
    if (int status = store_decimal(&line->UnitPriceTaxInclusiveAmount, inclusive)) return status;
    if (int status = store_decimal(&line->LineTaxExclusiveAmount, e * q)) return status;
    if (int status = store_decimal(&line->LineTaxInclusiveAmount, q * inclusive)) return status;
    if (int status = store_decimal(&line->LineTaxAmount, t * q)) return status;
  }
  return 0;
}

}  // namespace

InvoiceItems* invoice_items_new() {
  return new_document<InvoiceItems>(0x20, destroy_invoice_items, compute_invoice_items_totals,
                                    validate_invoice_items);
}
InvoiceLine* invoice_line_new() { return new_record<InvoiceLine>(); }
OrderReference* order_reference_new() { return new_record<OrderReference>(); }
DeliveryNoteReference* delivery_note_reference_new() { return new_record<DeliveryNoteReference>(); }

void invoice_line_free(InvoiceLine* line) {
  if (!line) return;
  order_reference_free(line->OrderReference);
  delivery_note_reference_free(line->DeliveryNoteReference);
  std::free(line->ItemName);
  std::free(line->ItemEANCode);
  std::free(line->PeriodFromDate);
  std::free(line->PeriodToDate);
  for (double* leaf : {line->InvoicedQuantity, line->UnitPriceTaxExclusiveAmount,
                       line->UnitPriceTaxInclusiveAmount, line->UnitPriceTaxAmount,
                       line->LineTaxExclusiveAmount, line->LineTaxInclusiveAmount,
                       line->LineTaxAmount, line->ClassifiedTaxCategory})
    std::free(leaf);
  std::free(line);
}

void order_reference_free(OrderReference* reference) {
  if (!reference) return;
  std::free(reference->OrderID);
  std::free(reference->OrderLineID);
  std::free(reference);
}

void delivery_note_reference_free(DeliveryNoteReference* reference) {
  if (!reference) return;
  std::free(reference->DeliveryNoteID);
  std::free(reference->DeliveryNoteLineID);
  std::free(reference);
}
