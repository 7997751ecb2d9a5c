// The Invoice document: an invoice head with its parties, tax summaries and totals.
#pragma once

#include <cstdint>

#include "qrtool/document/document.h"
#include "qrtool/document/pointer_list.h"

// Document type of an Invoice (high four bits of header byte 1; names in vocabulary.h).
enum InvoiceDocumentType {
  kInvoiceTypeInvoice = 0,
  kInvoiceTypeProforma = 1,
  kInvoiceTypeCreditNote = 2,
  kInvoiceTypeDebitNote = 3,
  kInvoiceTypeAdvance = 4,
};

struct PostalAddress {
  char* StreetName;
  char* BuildingNumber;
  char* CityName;
  char* PostalZone;
  char* State;
  char* Country;
};

struct Contact {
  char* Name;
  char* Telephone;
  char* EMail;
};

struct SupplierParty {
  char* PartyName;
  char* CompanyTaxID;
  char* CompanyVATID;
  char* CompanyRegisterID;
  struct PostalAddress* PostalAddress;
  struct Contact* Contact;
};

struct CustomerParty {
  char* PartyName;
  char* CompanyTaxID;
  char* CompanyVATID;
  char* CompanyRegisterID;
  char* PartyIdentification;
};

struct SingleInvoiceLine {
  char* OrderLineID;
  char* DeliveryNoteLineID;
  char* ItemName;
  char* ItemEANCode;
  char* PeriodFromDate;
  char* PeriodToDate;
  double* InvoicedQuantity;
  double* UnitPriceTaxExclusiveAmount;  // derived
  double* UnitPriceTaxInclusiveAmount;  // derived
  double* UnitPriceTaxAmount;           // derived
};

struct TaxCategorySummary {
  double* ClassifiedTaxCategory;  // a rate between 0 and 1
  double* TaxExclusiveAmount;
  double* TaxInclusiveAmount;  // derived
  double* TaxAmount;
  double* AlreadyClaimedTaxExclusiveAmount;
  double* AlreadyClaimedTaxInclusiveAmount;  // derived
  double* AlreadyClaimedTaxAmount;
  double* DifferenceTaxExclusiveAmount;  // derived
  double* DifferenceTaxInclusiveAmount;  // derived
  double* DifferenceTaxAmount;           // derived
};

// All derived except PayableRoundingAmount and PaidDepositsAmount.
struct MonetarySummary {
  double* TaxExclusiveAmount;
  double* TaxInclusiveAmount;
  double* TaxAmount;
  double* AlreadyClaimedTaxExclusiveAmount;
  double* AlreadyClaimedTaxInclusiveAmount;
  double* AlreadyClaimedTaxAmount;
  double* DifferenceTaxExclusiveAmount;
  double* DifferenceTaxInclusiveAmount;
  double* DifferenceTaxAmount;
  double* PayableRoundingAmount;
  double* PaidDepositsAmount;
  double* PayableAmount;
};

// Bits of Invoice.PaymentMeans, in the order of their names in vocabulary.h.
enum PaymentMean {
  kPaymentMeansMoneyTransfer = 1 << 0,
  kPaymentMeansCash = 1 << 1,
  kPaymentMeansCashOnDelivery = 1 << 2,
  kPaymentMeansCreditCard = 1 << 3,
  kPaymentMeansAdvance = 1 << 4,
  kPaymentMeansMutualOffset = 1 << 5,
  kPaymentMeansOther = 1 << 6,
};

struct Invoice {
  Document document;  // first, so that a Document* of kind 1 is an Invoice*
  char* InvoiceID;
  char* IssueDate;
  char* TaxPointDate;
  char* OrderID;
  char* DeliveryNoteID;
  char* LocalCurrencyCode;
  char* ForeignCurrencyCode;
  double* CurrRate;
  double* ReferenceCurrRate;
  struct SupplierParty* SupplierParty;
  struct CustomerParty* CustomerParty;
  int32_t* NumberOfInvoiceLines;
  char* InvoiceDescription;
  struct SingleInvoiceLine* SingleInvoiceLine;
  PointerList* TaxCategorySummaries;  // of TaxCategorySummary
  struct MonetarySummary* MonetarySummary;
  int32_t* PaymentMeans;  // set of PaymentMean bits
};

// Zeroed records (every field absent), or null when memory runs out.
Invoice* invoice_new();
SupplierParty* supplier_party_new();
CustomerParty* customer_party_new();
PostalAddress* postal_address_new();
Contact* contact_new();
SingleInvoiceLine* single_invoice_line_new();
TaxCategorySummary* tax_category_summary_new();
MonetarySummary* monetary_summary_new();

// Release a record with everything it owns; null is ignored.
void supplier_party_free(SupplierParty* party);
void customer_party_free(CustomerParty* party);
void postal_address_free(PostalAddress* address);
void contact_free(Contact* contact);
void single_invoice_line_free(SingleInvoiceLine* line);
void tax_category_summary_free(TaxCategorySummary* summary);
void monetary_summary_free(MonetarySummary* summary);

inline Invoice* as_invoice(Document* document) { return reinterpret_cast<Invoice*>(document); }
inline const Invoice* as_invoice(const Document* document) {
  return reinterpret_cast<const Invoice*>(document);
}
