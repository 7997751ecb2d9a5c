// The Pay document: one or more payment orders, standing orders or direct debits.
#pragma once

#include <cstdint>

#include "qrtool/document/document.h"
#include "qrtool/document/pointer_list.h"

// Bits of Payment.PaymentOptions (names in vocabulary.h).
enum PaymentOption {
  kPaymentOrder = 1 << 0,
  kStandingOrder = 1 << 1,
  kDirectDebit = 1 << 2,
};

struct BankAccount {
  char* IBAN;
  char* BIC;
};

struct StandingOrderExt {
  int32_t* Day;
  int32_t* Month;        // set of the twelve month names, bit 0 January
  char* Periodicity;     // the one-letter code, not the name
  char* LastDate;
};

struct DirectDebitExt {
  int32_t* DirectDebitScheme;  // 0 other, 1 SEPA
  int32_t* DirectDebitType;    // 0 one-off, 1 recurrent
  char* VariableSymbol;
  char* SpecificSymbol;
  char* OriginatorsReferenceInformation;
  char* MandateID;
  char* CreditorID;
  char* ContractID;
  double* MaxAmount;
  char* ValidTillDate;
};

struct Payment {
  int32_t* PaymentOptions;  // set of PaymentOption bits
  double* Amount;
  char* CurrencyCode;
  char* PaymentDueDate;
  char* VariableSymbol;
  char* ConstantSymbol;
  char* SpecificSymbol;
  char* OriginatorsReferenceInformation;
  char* PaymentNote;
  PointerList* BankAccounts;  // of BankAccount
  struct StandingOrderExt* StandingOrderExt;
  struct DirectDebitExt* DirectDebitExt;
};

struct Pay {
  Document document;  // first, so that a Document* of kind 0 is a Pay*
  char* InvoiceID;
  PointerList* Payments;  // of Payment
};

// Zeroed records (every field absent), or null when memory runs out.
Pay* pay_new();
Payment* payment_new();
BankAccount* bank_account_new();
StandingOrderExt* standing_order_ext_new();
DirectDebitExt* direct_debit_ext_new();

// Release a record with everything it owns; null is ignored.
void payment_free(Payment* payment);
void bank_account_free(BankAccount* account);
void standing_order_ext_free(StandingOrderExt* ext);
void direct_debit_ext_free(DirectDebitExt* ext);

inline Pay* as_pay(Document* document) { return reinterpret_cast<Pay*>(document); }
inline const Pay* as_pay(const Document* document) {
  return reinterpret_cast<const Pay*>(document);
}
