// The fixed name tables of the quorvex vocabulary, shared by the XML reader and writer and the
// field sequences. An enumeration stores the index of its name; a set stores bit k for name k.
#pragma once

#include <array>

inline constexpr std::array<const char*, 3> kPaymentOptionNames = {
    "paymentorder", "standingorder", "directdebit"};

inline constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

inline constexpr std::array<const char*, 7> kPaymentMeansNames = {
    "moneyTransfer", "cash", "cashOnDelivery", "creditCard", "advance", "mutualOffset", "other"};

inline constexpr std::array<const char*, 2> kDirectDebitSchemeNames = {"other", "SEPA"};
inline constexpr std::array<const char*, 2> kDirectDebitTypeNames = {"one-off", "recurrent"};

// Invoice document types, by the value stored in the header.
inline constexpr std::array<const char*, 5> kInvoiceTypeNames = {
    "Invoice", "ProformaInvoice", "CreditNote", "DebitNote", "AdvanceInvoice"};

// The model stores a periodicity's one-letter code; XML carries its name.
struct PeriodicityName {
  const char* name;
  const char* code;
};
inline constexpr std::array<PeriodicityName, 8> kPeriodicities = {{
    {"Daily", "d"},
    {"Weekly", "w"},
    {"Biweekly", "b"},
    {"Monthly", "m"},
    {"Bimonthly", "B"},
    {"Quarterly", "q"},
    {"Annually", "a"},
    {"Semiannually", "s"},
}};
