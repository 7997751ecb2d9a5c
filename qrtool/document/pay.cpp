#include "qrtool/document/pay.h"

#include <cstdlib>

#include "qrtool/document/record_memory.h"
#include "qrtool/document/rules.h"

namespace {

void destroy_pay(Document* document) {
  if (!document) return;
  Pay* pay = as_pay(document);
  std::free(pay->InvoiceID);
  free_record_list(pay->Payments, payment_free);
  std::free(pay);
}

}  // namespace

Pay* pay_new() { return new_document<Pay>(0x00, destroy_pay, nullptr, validate_pay); }
Payment* payment_new() { return new_record<Payment>(); }
BankAccount* bank_account_new() { return new_record<BankAccount>(); }
StandingOrderExt* standing_order_ext_new() { return new_record<StandingOrderExt>(); }
DirectDebitExt* direct_debit_ext_new() { return new_record<DirectDebitExt>(); }

void payment_free(Payment* payment) {
  if (!payment) return;
  std::free(payment->PaymentOptions);
  std::free(payment->Amount);
  std::free(payment->CurrencyCode);
  std::free(payment->PaymentDueDate);
  std::free(payment->VariableSymbol);
  std::free(payment->ConstantSymbol);
  std::free(payment->SpecificSymbol);
  std::free(payment->OriginatorsReferenceInformation);
  std::free(payment->PaymentNote);
  free_record_list(payment->BankAccounts, bank_account_free);
  standing_order_ext_free(payment->StandingOrderExt);
  direct_debit_ext_free(payment->DirectDebitExt);
  std::free(payment);
}

void bank_account_free(BankAccount* account) {
  if (!account) return;
  std::free(account->IBAN);
  std::free(account->BIC);
  std::free(account);
}

void standing_order_ext_free(StandingOrderExt* ext) {
  if (!ext) return;
  std::free(ext->Day);
  std::free(ext->Month);
  std::free(ext->Periodicity);
  std::free(ext->LastDate);
  std::free(ext);
}

void direct_debit_ext_free(DirectDebitExt* ext) {
  if (!ext) return;
  std::free(ext->DirectDebitScheme);
  std::free(ext->DirectDebitType);
  std::free(ext->VariableSymbol);
  std::free(ext->SpecificSymbol);
  std::free(ext->OriginatorsReferenceInformation);
  std::free(ext->MandateID);
  std::free(ext->CreditorID);
  std::free(ext->ContractID);
  std::free(ext->MaxAmount);
  std::free(ext->ValidTillDate);
  std::free(ext);
}
