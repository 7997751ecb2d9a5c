#include "tests/qrtool/codec/random_documents.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

class Builder {
 public:
  explicit Builder(std::mt19937& rng) : rng_(rng) {}

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  // Letters, digits, markup characters, blanks, a tab and Slovak letters (two UTF-8 bytes).
  std::string text(int max_length = 10) {
    static const std::vector<std::string> pieces = {"a", "Z", "7", " ", "&", "<", ">", "\"", "'", "\t",
                                                    "č", "Ž", "ô", "ä", "/", "-", "x", "Q", "0", "."};
    std::string s = "k";  // never blank, so that not-blank fields pass too
    const int n = pick(0, max_length - 1);
    for (int i = 0; i < n; ++i) s += pieces[pick(0, static_cast<int>(pieces.size()) - 1)];
    return s;
  }
  std::string digits(int max_length) {
    std::string s;
    const int n = pick(1, max_length);
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(0, 9));
    return s;
  }
  std::string upper(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + pick(0, 25));
    return s;
  }
  std::string alnum(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += chance(50) ? static_cast<char>('A' + pick(0, 25)) : static_cast<char>('0' + pick(0, 9));
    return s;
  }
  std::string date() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", pick(1990, 2040), pick(1, 12), pick(1, 31));
    return buffer;
  }
  std::string decimal() {
    char buffer[64];
    switch (pick(0, 5)) {
      case 0: std::snprintf(buffer, sizeof buffer, "%d", pick(-1000, 100000)); break;
      case 1: std::snprintf(buffer, sizeof buffer, "%d.%02d", pick(0, 99999), pick(0, 99)); break;
      case 2: std::snprintf(buffer, sizeof buffer, "0.%08d", pick(0, 99999999)); break;
      case 3: std::snprintf(buffer, sizeof buffer, "%.17g", std::uniform_real_distribution<double>(-1e6, 1e6)(rng_)); break;
      case 4: std::snprintf(buffer, sizeof buffer, "%de%d", pick(1, 9), pick(-12, 15)); break;
      default: std::snprintf(buffer, sizeof buffer, "-0.%d", pick(0, 9)); break;
    }
    return buffer;
  }
  std::string non_negative() { return std::to_string(pick(0, 99999)) + "." + std::to_string(pick(0, 99)); }
  std::string rate() { return chance(20) ? (chance(50) ? "0" : "1") : "0." + std::to_string(pick(0, 99)); }
  // Names of a random non-empty subset of the table, in a random order.
  template <size_t N>
  std::string set(const std::array<const char*, N>& names) {
    std::vector<const char*> chosen;
    for (const char* name : names) if (chance(40)) chosen.push_back(name);
    if (chosen.empty()) chosen.push_back(names[pick(0, N - 1)]);
    std::shuffle(chosen.begin(), chosen.end(), rng_);
    std::string s;
    for (const char* name : chosen) {
      if (!s.empty()) s += ' ';
      s += name;
    }
    return s;
  }

  // Writes the element; an optional field is left out at random.
  void leaf(const char* name, const std::string& value) {
    xml_ += std::string("<") + name + ">" + escaped(value) + "</" + name + ">";
  }
  void maybe(const char* name, const std::string& value, int percent = 60) {
    if (chance(percent)) leaf(name, value);
  }
  void open(const std::string& tag) { xml_ += "<" + tag + ">"; }
  void close(const std::string& name) { xml_ += "</" + name + ">"; }
  const std::string& xml() const { return xml_; }

 private:
  static std::string escaped(const std::string& value) {
    std::string s;
    for (char c : value) {
      if (c == '&') s += "&amp;";
      else if (c == '<') s += "&lt;";
      else if (c == '>') s += "&gt;";
      else s += c;
    }
    return s;
  }

  std::mt19937& rng_;
  std::string xml_;
};

constexpr std::array<const char*, 3> kOptions = {"paymentorder", "standingorder", "directdebit"};
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March", "April", "May", "June", "July",
                                                 "August", "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kMeans = {"moneyTransfer", "cash", "cashOnDelivery", "creditCard",
                                               "advance", "mutualOffset", "other"};
constexpr std::array<const char*, 8> kPeriodicities = {"Daily", "Weekly", "Biweekly", "Monthly",
                                                       "Bimonthly", "Quarterly", "Annually", "Semiannually"};

void payment(Builder& b) {
  b.open("Payment");
  const int options = b.pick(1, 7);
  std::string names;
  for (int k = 0; k < 3; ++k) {
    if (!(options & (1 << k))) continue;
    if (!names.empty()) names += ' ';
    names += kOptions[k];
  }
  b.leaf("PaymentOptions", names);
  b.maybe("Amount", b.decimal());
  b.leaf("CurrencyCode", b.upper(3));
  b.maybe("PaymentDueDate", b.date());
  const bool reference = b.chance(30);
  if (!reference) {
    b.maybe("VariableSymbol", b.digits(10));
    b.maybe("ConstantSymbol", b.digits(4));
    b.maybe("SpecificSymbol", b.digits(10));
  } else {
    b.leaf("OriginatorsReferenceInformation", b.text());
  }
  b.maybe("PaymentNote", b.text(20));
  b.open("BankAccounts");
  for (int i = b.pick(1, 2); i > 0; --i) {
    b.open("BankAccount");
    b.leaf("IBAN", b.upper(2) + std::to_string(b.pick(10, 99)) + b.alnum(b.pick(0, 24)));
    b.leaf("BIC", b.upper(6) + b.alnum(b.chance(50) ? 2 : 5));
    b.close("BankAccount");
  }
  b.close("BankAccounts");
  if (options & 2) {
    b.open("StandingOrderExt");
    const int periodicity = b.pick(0, 7);
    const std::string name = kPeriodicities[periodicity];
    if (name == "Monthly" || name == "Bimonthly") {
      b.maybe("Day", std::to_string(b.pick(1, 31)));
      b.maybe("Month", b.set(kMonths));
    } else if (name == "Weekly" || name == "Biweekly") {
      b.maybe("Day", std::to_string(b.pick(1, 7)));
    }
    b.leaf("Periodicity", name);
    b.maybe("LastDate", b.date());
    b.close("StandingOrderExt");
  }
  if (options & 4) {
    b.open("DirectDebitExt");
    const bool sepa = b.chance(50);
    const bool mandate = sepa || b.chance(30);
    b.leaf("DirectDebitScheme", sepa ? "SEPA" : "other");
    b.leaf("DirectDebitType", b.chance(50) ? "one-off" : "recurrent");
    if (!mandate) {
      if (b.chance(40)) {
        b.leaf("OriginatorsReferenceInformation", b.text());
      } else {
        b.maybe("VariableSymbol", b.digits(10));
        b.maybe("SpecificSymbol", b.digits(10));
      }
    } else {
      b.leaf("MandateID", b.text());
      b.leaf("CreditorID", b.text());
      b.maybe("ContractID", b.text());
    }
    b.maybe("MaxAmount", b.non_negative());
    b.maybe("ValidTillDate", b.date());
    b.close("DirectDebitExt");
  }
  b.close("Payment");
}

void pay(Builder& b) {
  b.open("Pay xsi:type=\"Pay\"");
  b.maybe("InvoiceID", b.text());
  b.open("Payments");
  for (int i = b.pick(1, 2); i > 0; --i) payment(b);
  b.close("Payments");
  b.close("Pay");
}

void period(Builder& b) {
  if (!b.chance(40)) return;
  std::string from = b.date(), to = b.date();
  if (from > to) std::swap(from, to);
  b.leaf("PeriodFromDate", from);
  b.leaf("PeriodToDate", to);
}

void item(Builder& b) {
  if (b.chance(50)) {
    b.leaf("ItemName", b.text());
  } else {
    b.leaf("ItemEANCode", b.digits(13));
  }
}

void invoice(Builder& b) {
  static const char* types[] = {"Invoice", "ProformaInvoice", "CreditNote", "DebitNote", "AdvanceInvoice"};
  b.open(std::string("Invoice xsi:type=\"") + types[b.pick(0, 4)] + "\"");
  b.leaf("InvoiceID", b.text());
  b.leaf("IssueDate", b.date());
  b.maybe("TaxPointDate", b.date());
  b.maybe("OrderID", b.text());
  b.maybe("DeliveryNoteID", b.text());
  b.leaf("LocalCurrencyCode", b.upper(3));
  if (b.chance(30)) {
    b.leaf("ForeignCurrencyCode", b.upper(3));
    b.leaf("CurrRate", b.decimal());
    b.leaf("ReferenceCurrRate", b.decimal());
  }
  b.open("SupplierParty");
  b.leaf("PartyName", b.text());
  b.maybe("CompanyTaxID", b.digits(10), 30);
  b.maybe("CompanyVATID", "SK" + b.digits(10), 30);
  b.maybe("CompanyRegisterID", b.text(), 30);
  b.open("PostalAddress");
  b.leaf("StreetName", b.text());
  b.maybe("BuildingNumber", b.digits(4), 30);
  b.leaf("CityName", b.text());
  b.leaf("PostalZone", b.digits(5));
  b.maybe("State", b.text(), 30);
  b.leaf("Country", b.upper(3));
  b.close("PostalAddress");
  if (b.chance(30)) {
    b.open("Contact");
    b.maybe("Name", b.text());
    b.maybe("Telephone", b.digits(10));
    b.leaf("EMail", b.text());
    b.close("Contact");
  }
  b.close("SupplierParty");
  b.open("CustomerParty");
  b.leaf("PartyName", b.text());
  b.maybe("CompanyTaxID", b.digits(10), 30);
  b.maybe("CompanyVATID", "SK" + b.digits(10), 30);
  b.maybe("CompanyRegisterID", b.text(), 30);
  b.maybe("PartyIdentification", b.text(), 30);
  b.close("CustomerParty");
  if (b.chance(50)) {
    b.leaf("NumberOfInvoiceLines", std::to_string(b.pick(0, 500)));
    b.maybe("InvoiceDescription", b.text(), 30);
  } else {
    b.maybe("InvoiceDescription", b.text(), 30);
    b.open("SingleInvoiceLine");
    b.maybe("OrderLineID", b.text(4), 30);
    b.maybe("DeliveryNoteLineID", b.text(4), 30);
    item(b);
    period(b);
    b.leaf("InvoicedQuantity", b.chance(15) ? "0" : b.decimal());
    b.close("SingleInvoiceLine");
  }
  b.open("TaxCategorySummaries");
  for (int i = b.pick(1, 2); i > 0; --i) {
    b.open("TaxCategorySummary");
    b.leaf("ClassifiedTaxCategory", b.rate());
    b.leaf("TaxExclusiveAmount", b.decimal());
    b.leaf("TaxAmount", b.decimal());
    b.leaf("AlreadyClaimedTaxExclusiveAmount", b.decimal());
    b.leaf("AlreadyClaimedTaxAmount", b.decimal());
    b.close("TaxCategorySummary");
  }
  b.close("TaxCategorySummaries");
  b.open("MonetarySummary");
  b.leaf("PayableRoundingAmount", b.decimal());
  b.leaf("PaidDepositsAmount", b.decimal());
  b.close("MonetarySummary");
  b.maybe("PaymentMeans", b.set(kMeans), 50);
  b.close("Invoice");
}

void invoice_items(Builder& b) {
  b.open("InvoiceItems xsi:type=\"InvoiceItems\"");
  b.leaf("InvoiceID", b.text());
  b.leaf("FirstInvoiceLineID", b.digits(3));
  b.open("InvoiceLines");
  for (int i = b.pick(1, 3); i > 0; --i) {
    b.open("InvoiceLine");
    if (b.chance(40)) {
      b.open("OrderReference");
      b.maybe("OrderID", b.text(5));
      b.maybe("OrderLineID", b.digits(3));
      b.close("OrderReference");
    }
    if (b.chance(40)) {
      b.open("DeliveryNoteReference");
      b.maybe("DeliveryNoteID", b.text(5));
      b.maybe("DeliveryNoteLineID", b.digits(3));
      b.close("DeliveryNoteReference");
    }
    item(b);
    period(b);
    b.leaf("InvoicedQuantity", b.decimal());
    b.leaf("UnitPriceTaxExclusiveAmount", b.decimal());
    b.leaf("UnitPriceTaxAmount", b.decimal());
    b.leaf("ClassifiedTaxCategory", b.rate());
    b.close("InvoiceLine");
  }
  b.close("InvoiceLines");
  b.close("InvoiceItems");
}

}  // namespace

std::string random_document_xml(std::mt19937& rng) {
  Builder b(rng);
  switch (b.pick(0, 2)) {
    case 0: pay(b); break;
    case 1: invoice(b); break;
    default: invoice_items(b); break;
  }
  // The namespace declarations go on the root element, which the builder opened first.
  std::string xml = b.xml();
  const size_t space = xml.find(' ');
  xml.insert(space, " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml;
}
