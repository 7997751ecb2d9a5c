// The rules of each kind, in their order, through the XML reader: each case is a small document
// and the one error line it must give ("" when it is valid).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/pay.h"
#include "qrtool/document/rules.h"
#include "tests/qrtool/document/document_testing.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const kAccount =
    "<BankAccounts><BankAccount><IBAN>SK3111000000002945017385</IBAN><BIC>TATRSKBX</BIC>"
    "</BankAccount></BankAccounts>";

std::string payment(const std::string& options, const std::string& fields,
                    const std::string& accounts = kAccount) {
  return "<Payment><PaymentOptions>" + options + "</PaymentOptions><CurrencyCode>EUR</CurrencyCode>" +
         fields + accounts + "</Payment>";
}

std::string pay(const std::string& payments) {
  return "<Pay><Payments>" + payments + "</Payments></Pay>";
}

std::string standing(const std::string& ext) {
  return pay(payment("standingorder", "<StandingOrderExt>" + ext + "</StandingOrderExt>"));
}

std::string debit(const std::string& ext) {
  return pay(payment("directdebit", "<DirectDebitExt>" + ext + "</DirectDebitExt>"));
}

struct RuleCase {
  const char* label;
  std::string xml;
  std::string line;
  std::function<void(Document*)> change = nullptr;  // applied between reading and validating
};

std::string outcome(const RuleCase& c) {
  ReadResult read = read_xml(c.xml);
  if (read.status) return "read: " + read.line;
  if (!read.document) return "(no document)";
  if (c.change) c.change(read.document.get());
  return read.document->validate(read.document.get()) ? take_error_line() : "";
}

void expect_outcomes(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(outcome(c), c.line);
  }
}

Payment* first_payment(Document* document) {
  return static_cast<Payment*>(pointer_list_get(as_pay(document)->Payments, 0));
}

const std::string kInvalid = "ERROR_INVALID_VALUE: ";

TEST(PayRules, PaymentFields) {
  const std::string ori = "<OriginatorsReferenceInformation>REF-1</OriginatorsReferenceInformation>";
  const std::string ori_text = " must be NULL, because OriginatorsReferenceInformation is not NULL. ";
  expect_outcomes({
      {"valid", pay(payment("paymentorder", "<VariableSymbol>2026000417</VariableSymbol>"
                                            "<ConstantSymbol>0308</ConstantSymbol>")), ""},
      {"no payments", "<Pay/>", kInvalid + "Payments cannot be NULL. "},
      {"empty payments", "<Pay><Payments/></Pay>", kInvalid + "Payments list cannot be empty. "},
      {"null payment", pay(payment("paymentorder", "")),
       kInvalid + "Payments list cannot contain NULL value. ",
       [](Document* d) {
         pointer_list_append(as_pay(d)->Payments, nullptr);
       }},
      {"no options", pay("<Payment><CurrencyCode>EUR</CurrencyCode></Payment>"),
       kInvalid + "PaymentOptions cannot be NULL. "},
      {"options 8", pay(payment("paymentorder", "")),
       kInvalid + "PaymentOptions contains invalid values. ",
       [](Document* d) { *first_payment(d)->PaymentOptions = 8; }},
      {"no currency", pay("<Payment><PaymentOptions>paymentorder</PaymentOptions></Payment>"),
       kInvalid + "CurrencyCode cannot be NULL. "},
      {"lower-case currency",
       pay("<Payment><PaymentOptions>paymentorder</PaymentOptions><CurrencyCode>eur</CurrencyCode>"
           "</Payment>"),
       kInvalid + "CurrencyCode is invalid currency code. "},
      {"due date out of range", pay(payment("paymentorder", "<PaymentDueDate>2027-13-01</PaymentDueDate>")),
       "ERROR_XML: PaymentDueDate is invalid date format. Day or month is out of range. "},
      {"reference with a variable symbol, before the accounts",
       pay(payment("paymentorder", ori + "<VariableSymbol>1</VariableSymbol>", "")),
       kInvalid + "VariableSymbol" + ori_text},
      {"reference with a constant symbol", pay(payment("paymentorder", ori + "<ConstantSymbol>0308</ConstantSymbol>")),
       kInvalid + "ConstantSymbol" + ori_text},
      {"reference with a specific symbol", pay(payment("paymentorder", ori + "<SpecificSymbol>1</SpecificSymbol>")),
       kInvalid + "SpecificSymbol" + ori_text},
      {"reference alone", pay(payment("paymentorder", ori)), ""},
      {"variable symbol too long", pay(payment("paymentorder", "<VariableSymbol>12345678901</VariableSymbol>")),
       kInvalid + "VariableSymbol is too long. "},
      {"constant symbol with a letter", pay(payment("paymentorder", "<ConstantSymbol>03O8</ConstantSymbol>")),
       kInvalid + "ConstantSymbol is invalid. Can contain only digits. "},
      {"specific symbol too long", pay(payment("paymentorder", "<SpecificSymbol>1234567890A</SpecificSymbol>")),
       kInvalid + "SpecificSymbol is too long. "},
      {"no bank accounts", pay(payment("paymentorder", "", "")), kInvalid + "BankAccounts cannot be NULL. "},
      {"empty bank accounts", pay(payment("paymentorder", "", "<BankAccounts/>")),
       kInvalid + "BankAccounts list cannot be empty. "},
      {"account without IBAN",
       pay(payment("paymentorder", "", "<BankAccounts><BankAccount><BIC>TATRSKBX</BIC></BankAccount></BankAccounts>")),
       kInvalid + "IBAN cannot be NULL. "},
      {"second account without BIC",
       pay(payment("paymentorder", "",
                   "<BankAccounts><BankAccount><IBAN>SK31</IBAN><BIC>TATRSKBX</BIC></BankAccount>"
                   "<BankAccount><IBAN>CZ65</IBAN></BankAccount></BankAccounts>")),
       kInvalid + "BIC cannot be NULL. "},
      {"short BIC",
       pay(payment("paymentorder", "", "<BankAccounts><BankAccount><IBAN>SK31</IBAN><BIC>TATRSK</BIC></BankAccount></BankAccounts>")),
       kInvalid + "BIC is invalid. "},
      {"first failure in the second payment",
       pay(payment("paymentorder", "") + payment("paymentorder", "<ConstantSymbol>12345</ConstantSymbol>")),
       kInvalid + "ConstantSymbol is too long. "},
  });
  EXPECT_EQ(validate_pay(nullptr), ERROR_INVALID_VALUE);
  EXPECT_EQ(take_error_line(), kInvalid + "Pay cannot be NULL. ");
}

TEST(PayRules, StandingOrderDayAndMonthByPeriodicity) {
  const std::string not_required = " must be NULL if Periodicity does not require it. ";
  expect_outcomes({
      {"monthly day 31", standing("<Day>31</Day><Periodicity>Monthly</Periodicity>"), ""},
      {"monthly day 32", standing("<Day>32</Day><Periodicity>Monthly</Periodicity>"),
       kInvalid + "Day is out of range. "},
      {"bimonthly day 0", standing("<Day>0</Day><Periodicity>Bimonthly</Periodicity>"),
       kInvalid + "Day is out of range. "},
      {"monthly with months and no day",
       standing("<Month>January July</Month><Periodicity>Monthly</Periodicity>"), ""},
      {"weekly day 7", standing("<Day>7</Day><Periodicity>Weekly</Periodicity>"), ""},
      {"biweekly day 8", standing("<Day>8</Day><Periodicity>Biweekly</Periodicity>"),
       kInvalid + "Day is out of range. "},
      {"daily with a day", standing("<Day>1</Day><Periodicity>Daily</Periodicity>"),
       kInvalid + "Day" + not_required},
      {"daily with a month and no day", standing("<Month>May</Month><Periodicity>Daily</Periodicity>"),
       kInvalid + "Month" + not_required},
      {"quarterly alone", standing("<Periodicity>Quarterly</Periodicity><LastDate>x</LastDate>"), ""},
      {"annually with day first", standing("<Day>40</Day><Month>May</Month><Periodicity>Annually</Periodicity>"),
       kInvalid + "Day" + not_required},
      {"no periodicity", standing("<Day>5</Day>"), kInvalid + "Periodicity cannot be NULL. "},
      {"no extension", pay(payment("standingorder", "")), kInvalid + "StandingOrderExt cannot be NULL. "},
      {"extension without the option",
       pay(payment("paymentorder", "<StandingOrderExt><Periodicity>Monthly</Periodicity></StandingOrderExt>")),
       kInvalid + "StandingOrderExt must be NULL, because PaymentOptions does not contain standingorder. "},
      {"extension with an empty option set", pay(payment("none", "<StandingOrderExt/>")),
       kInvalid + "StandingOrderExt must be NULL, because PaymentOptions does not contain standingorder. "},
  });
}

TEST(PayRules, DirectDebitSchemesAndTheirSymbols) {
  const std::string kinds = "<DirectDebitScheme>other</DirectDebitScheme><DirectDebitType>one-off</DirectDebitType>";
  const std::string sepa = "<DirectDebitScheme>SEPA</DirectDebitScheme><DirectDebitType>recurrent</DirectDebitType>";
  const std::string mandate = "<MandateID>M-2026-17</MandateID><CreditorID>SK12ZZZ70000000001</CreditorID>";
  expect_outcomes({
      {"SEPA with mandate", debit(sepa + mandate + "<MaxAmount>150</MaxAmount>"), ""},
      {"other with symbols", debit(kinds + "<VariableSymbol>123</VariableSymbol><SpecificSymbol>9</SpecificSymbol>"), ""},
      {"no extension", pay(payment("directdebit", "")), kInvalid + "DirectDebitExt cannot be NULL. "},
      {"no scheme", debit("<DirectDebitType>one-off</DirectDebitType>"), kInvalid + "DirectDebitScheme cannot be NULL. "},
      {"scheme 2", debit(kinds), kInvalid + "DirectDebitScheme Invalid value. ",
       [](Document* d) { *first_payment(d)->DirectDebitExt->DirectDebitScheme = 2; }},
      {"no type", debit("<DirectDebitScheme>other</DirectDebitScheme>"), kInvalid + "DirectDebitType cannot be NULL. "},
      {"type -1", debit(kinds), kInvalid + "DirectDebitType Invalid value. ",
       [](Document* d) { *first_payment(d)->DirectDebitExt->DirectDebitType = -1; }},
      {"SEPA without mandate", debit(sepa), kInvalid + "MandateID cannot be NULL. "},
      {"SEPA without creditor", debit(sepa + "<MandateID>M1</MandateID>"), kInvalid + "CreditorID cannot be NULL. "},
      {"SEPA with a variable symbol", debit(sepa + mandate + "<VariableSymbol>1</VariableSymbol>"),
       kInvalid + "VariableSymbol SEPA direct debit scheme selected"},
      {"SEPA with a reference",
       debit(sepa + mandate + "<OriginatorsReferenceInformation>R</OriginatorsReferenceInformation>"),
       kInvalid + "OriginatorsReferenceInformation SEPA direct debit scheme selected"},
      {"other with a contract only", debit(kinds + "<ContractID>C1</ContractID>"),
       kInvalid + "MandateID cannot be NULL. "},
      {"other with mandate fields and a specific symbol",
       debit(kinds + mandate + "<SpecificSymbol>7</SpecificSymbol>"),
       kInvalid + "SpecificSymbol MandateID, CreditorID and ContractID are used"},
      {"other with a reference and a specific symbol",
       debit(kinds + "<SpecificSymbol>7</SpecificSymbol><OriginatorsReferenceInformation>R</OriginatorsReferenceInformation>"),
       kInvalid + "SpecificSymbol OriginatorsReferenceInformation is used"},
      {"other with a reference only",
       debit(kinds + "<OriginatorsReferenceInformation>R</OriginatorsReferenceInformation>"), ""},
      {"variable symbol with a letter", debit(kinds + "<VariableSymbol>12a</VariableSymbol>"),
       kInvalid + "VariableSymbol is invalid. Can contain only digits. "},
      {"specific symbol too long", debit(kinds + "<SpecificSymbol>12345678901</SpecificSymbol>"),
       kInvalid + "SpecificSymbol is too long. "},
      {"negative maximum", debit(kinds + "<MaxAmount>-0.01</MaxAmount>"), kInvalid + "MaxAmount cannot be negative. "},
      {"extension without the option", pay(payment("paymentorder", "<DirectDebitExt>" + kinds + "</DirectDebitExt>")),
       kInvalid + "DirectDebitExt must be NULL, because PaymentOptions does not contain directdebit. "},
      {"standing order checked before direct debit",
       pay(payment("standingorder directdebit", "<StandingOrderExt/><DirectDebitExt/>")),
       kInvalid + "Periodicity cannot be NULL. "},
  });
}

// A valid invoice made of named sections; a case replaces some of them.
std::string invoice(const std::vector<std::pair<std::string, std::string>>& changes = {}) {
  std::vector<std::pair<std::string, std::string>> sections = {
      {"head", "<InvoiceID>FV2026-0417</InvoiceID><IssueDate>2026-12-18</IssueDate>"
               "<LocalCurrencyCode>EUR</LocalCurrencyCode>"},
      {"supplier", "<SupplierParty><PartyName>Kováčová s.r.o.</PartyName><PostalAddress>"
                   "<StreetName>Štúrova</StreetName><CityName>Nitra</CityName>"
                   "<PostalZone>949 01</PostalZone><Country>SVK</Country></PostalAddress></SupplierParty>"},
      {"customer", "<CustomerParty><PartyName>Pekáreň Ďurčo</PartyName></CustomerParty>"},
      {"lines", "<NumberOfInvoiceLines>3</NumberOfInvoiceLines>"},
      {"summaries", "<TaxCategorySummaries><TaxCategorySummary><ClassifiedTaxCategory>0.23"
                    "</ClassifiedTaxCategory><TaxExclusiveAmount>100</TaxExclusiveAmount>"
                    "<TaxAmount>23</TaxAmount><AlreadyClaimedTaxExclusiveAmount>0"
                    "</AlreadyClaimedTaxExclusiveAmount><AlreadyClaimedTaxAmount>0"
                    "</AlreadyClaimedTaxAmount></TaxCategorySummary></TaxCategorySummaries>"},
      {"money", "<MonetarySummary><PayableRoundingAmount>0</PayableRoundingAmount>"
                "<PaidDepositsAmount>0</PaidDepositsAmount></MonetarySummary>"},
      {"means", ""},
  };
  for (const auto& [name, text] : changes) {
    for (auto& section : sections) {
      if (section.first == name) section.second = text;
    }
  }
  std::string xml = "<Invoice>";
  for (const auto& section : sections) xml += section.second;
  return xml + "</Invoice>";
}

std::string single_line(const std::string& fields) {
  return "<SingleInvoiceLine>" + fields + "</SingleInvoiceLine>";
}

std::string supplier_without(const std::string& element) {
  std::string s = "<SupplierParty><PartyName>K</PartyName><PostalAddress><StreetName>S</StreetName>"
                  "<CityName>C</CityName><PostalZone>9</PostalZone><Country>SVK</Country>"
                  "</PostalAddress></SupplierParty>";
  const size_t start = s.find("<" + element + ">");
  const size_t end = s.find("</" + element + ">") + element.size() + 3;
  return s.erase(start, end - start);
}

TEST(InvoiceRules, HeadPartiesLinesAndSummaries) {
  const std::string summary_head = "<TaxCategorySummaries><TaxCategorySummary>";
  const std::string summary_tail = "</TaxCategorySummary></TaxCategorySummaries>";
  const std::string rate = "<ClassifiedTaxCategory>0.2</ClassifiedTaxCategory>";
  expect_outcomes({
      {"valid", invoice(), ""},
      {"valid with one line and a foreign currency",
       invoice({{"head", "<InvoiceID>7</InvoiceID><IssueDate>2026-12-18</IssueDate><TaxPointDate>2026-12-17"
                         "</TaxPointDate><LocalCurrencyCode>EUR</LocalCurrencyCode><ForeignCurrencyCode>CZK"
                         "</ForeignCurrencyCode><CurrRate>25.1</CurrRate><ReferenceCurrRate>1</ReferenceCurrRate>"},
                {"lines", single_line("<ItemEANCode>8586001234567</ItemEANCode><InvoicedQuantity>0</InvoicedQuantity>")},
                {"means", "<PaymentMeans>moneyTransfer cash</PaymentMeans>"}}),
       ""},
      {"blank id", invoice({{"head", "<InvoiceID> \n\t</InvoiceID><IssueDate>2026-12-18</IssueDate>"}}),
       kInvalid + "InvoiceID cannot be empty. "},
      {"no issue date", invoice({{"head", "<InvoiceID>1</InvoiceID><LocalCurrencyCode>EUR</LocalCurrencyCode>"}}),
       kInvalid + "IssueDate cannot be NULL. "},
      {"short tax point date",
       invoice({{"head", "<InvoiceID>1</InvoiceID><IssueDate>2026-12-18</IssueDate><TaxPointDate>2026-12-1</TaxPointDate>"}}),
       kInvalid + "TaxPointDate is invalid date format. "},
      {"lower-case local currency",
       invoice({{"head", "<InvoiceID>1</InvoiceID><IssueDate>2026-12-18</IssueDate><LocalCurrencyCode>Eur</LocalCurrencyCode>"}}),
       kInvalid + "LocalCurrencyCode is invalid currency code. "},
      {"rate without foreign currency",
       invoice({{"head", "<InvoiceID>1</InvoiceID><IssueDate>2026-12-18</IssueDate><LocalCurrencyCode>EUR"
                         "</LocalCurrencyCode><CurrRate>25.1</CurrRate>"}}),
       kInvalid + "ForeignCurrencyCode cannot be NULL. "},
      {"foreign currency without reference rate",
       invoice({{"head", "<InvoiceID>1</InvoiceID><IssueDate>2026-12-18</IssueDate><LocalCurrencyCode>EUR"
                         "</LocalCurrencyCode><ForeignCurrencyCode>CZK</ForeignCurrencyCode><CurrRate>25.1</CurrRate>"}}),
       kInvalid + "ReferenceCurrRate cannot be NULL. "},
      {"currency reported before a missing supplier",
       invoice({{"head", "<InvoiceID>1</InvoiceID><IssueDate>2026-12-18</IssueDate><LocalCurrencyCode>eur</LocalCurrencyCode>"},
                {"supplier", ""}}),
       kInvalid + "LocalCurrencyCode is invalid currency code. "},
      {"no supplier", invoice({{"supplier", ""}}), kInvalid + "SupplierParty cannot be NULL. "},
      {"supplier without name", invoice({{"supplier", supplier_without("PartyName")}}),
       kInvalid + "SupplierParty/PartyName cannot be NULL. "},
      {"supplier without address", invoice({{"supplier", supplier_without("PostalAddress")}}),
       kInvalid + "PostalAddress cannot be NULL. "},
      {"address without street", invoice({{"supplier", supplier_without("StreetName")}}),
       kInvalid + "StreetName cannot be NULL. "},
      {"address without city", invoice({{"supplier", supplier_without("CityName")}}),
       kInvalid + "CityName cannot be NULL. "},
      {"address without postal zone", invoice({{"supplier", supplier_without("PostalZone")}}),
       kInvalid + "PostalZone cannot be NULL. "},
      {"address without country", invoice({{"supplier", supplier_without("Country")}}),
       kInvalid + "Country cannot be NULL. "},
      {"two-letter country",
       invoice({{"supplier", "<SupplierParty><PartyName>K</PartyName><PostalAddress><StreetName>S</StreetName>"
                             "<CityName>C</CityName><PostalZone>9</PostalZone><Country>SK</Country>"
                             "</PostalAddress></SupplierParty>"}}),
       kInvalid + "Country is invalid country code. "},
      {"no customer", invoice({{"customer", ""}}), kInvalid + "CustomerParty cannot be NULL. "},
      {"customer without name", invoice({{"customer", "<CustomerParty/>"}}),
       kInvalid + "CustomerParty/PartyName cannot be NULL. "},
      {"both line forms",
       invoice({{"lines", "<NumberOfInvoiceLines>1</NumberOfInvoiceLines>" +
                              single_line("<ItemName>X</ItemName><InvoicedQuantity>1</InvoicedQuantity>")}}),
       kInvalid + "SingleInvoiceLine conflicts with another field value. "},
      {"neither line form", invoice({{"lines", ""}}),
       kInvalid + "NumberOfInvoiceLines or the other(s) choice field(s) cannot be NULL. "},
      {"line with name and code",
       invoice({{"lines", single_line("<ItemName>X</ItemName><ItemEANCode>1</ItemEANCode>")}}),
       kInvalid + "ItemEANCode conflicts with another field value. "},
      {"line without name or code", invoice({{"lines", single_line("<InvoicedQuantity>1</InvoicedQuantity>")}}),
       kInvalid + "ItemName or the other(s) choice field(s) cannot be NULL. "},
      {"line with only an end date",
       invoice({{"lines", single_line("<ItemName>X</ItemName><PeriodToDate>2026-12-31</PeriodToDate>")}}),
       kInvalid + "PeriodFromDate cannot be NULL. "},
      {"line without quantity", invoice({{"lines", single_line("<ItemName>X</ItemName>")}}),
       kInvalid + "InvoicedQuantity cannot be NULL. "},
      {"negative line count", invoice({{"lines", "<NumberOfInvoiceLines>-1</NumberOfInvoiceLines>"}}),
       kInvalid + "NumberOfInvoiceLines cannot be negative. "},
      {"zero line count", invoice({{"lines", "<NumberOfInvoiceLines>0</NumberOfInvoiceLines>"}}), ""},
      {"no summaries", invoice({{"summaries", ""}}), kInvalid + "TaxCategorySummaries cannot be NULL. "},
      {"empty summaries", invoice({{"summaries", "<TaxCategorySummaries/>"}}),
       kInvalid + "TaxCategorySummaries list cannot be empty. "},
      {"rate in percent",
       invoice({{"summaries", summary_head + "<ClassifiedTaxCategory>20</ClassifiedTaxCategory>" + summary_tail}}),
       kInvalid + "ClassifiedTaxCategory is invalid, value must be between 0 and 1 inclusive. "},
      {"summary without exclusive amount",
       invoice({{"summaries", summary_head + rate + summary_tail}}),
       kInvalid + "TaxExclusiveAmount cannot be NULL. "},
      {"summary without tax",
       invoice({{"summaries", summary_head + rate + "<TaxExclusiveAmount>1</TaxExclusiveAmount>" + summary_tail}}),
       kInvalid + "TaxAmount cannot be NULL. "},
      {"summary without claimed tax",
       invoice({{"summaries", summary_head + rate + "<TaxExclusiveAmount>1</TaxExclusiveAmount><TaxAmount>0.2"
                              "</TaxAmount><AlreadyClaimedTaxExclusiveAmount>0</AlreadyClaimedTaxExclusiveAmount>" +
                              summary_tail}}),
       kInvalid + "AlreadyClaimedTaxAmount cannot be NULL. "},
      {"no monetary summary", invoice({{"money", ""}}), kInvalid + "MonetarySummary cannot be NULL. "},
      {"no rounding", invoice({{"money", "<MonetarySummary><PaidDepositsAmount>0</PaidDepositsAmount></MonetarySummary>"}}),
       kInvalid + "PayableRoundingAmount cannot be NULL. "},
      {"no deposits", invoice({{"money", "<MonetarySummary><PayableRoundingAmount>0</PayableRoundingAmount></MonetarySummary>"}}),
       kInvalid + "PaidDepositsAmount cannot be NULL. "},
      {"payment means bit 7", invoice({{"means", "<PaymentMeans>cash</PaymentMeans>"}}),
       kInvalid + "PaymentMeans contains invalid values. ",
       [](Document* d) { *as_invoice(d)->PaymentMeans |= 1 << 7; }},
  });
}

std::string items(const std::string& lines, const std::string& head =
                      "<InvoiceID>FV2026-0418</InvoiceID><FirstInvoiceLineID>1</FirstInvoiceLineID>") {
  return "<InvoiceItems>" + head + lines + "</InvoiceItems>";
}

std::string line(const std::string& fields) {
  return "<InvoiceLines><InvoiceLine>" + fields + "</InvoiceLine></InvoiceLines>";
}

TEST(InvoiceItemsRules, HeadAndEveryLine) {
  const std::string priced = "<InvoicedQuantity>2</InvoicedQuantity><UnitPriceTaxExclusiveAmount>10"
                             "</UnitPriceTaxExclusiveAmount><UnitPriceTaxAmount>2</UnitPriceTaxAmount>";
  const std::string named = "<ItemName>Chlieb</ItemName>";
  expect_outcomes({
      {"valid", items(line(named + priced + "<ClassifiedTaxCategory>0.2</ClassifiedTaxCategory>")), ""},
      {"blank id", items(line(named), "<InvoiceID> </InvoiceID>"), kInvalid + "InvoiceID cannot be empty. "},
      {"no first line id", items(line(named), "<InvoiceID>1</InvoiceID>"),
       kInvalid + "FirstInvoiceLineID cannot be NULL. "},
      {"no lines", items(""), kInvalid + "InvoiceLines cannot be NULL. "},
      {"empty lines", items("<InvoiceLines><Other/></InvoiceLines>"), kInvalid + "InvoiceLines list cannot be empty. "},
      {"line without name or code", items(line(priced)),
       kInvalid + "ItemName or the other(s) choice field(s) cannot be NULL. "},
      {"reversed period",
       items(line(named + "<PeriodFromDate>2026-12-31</PeriodFromDate><PeriodToDate>2026-12-01</PeriodToDate>")),
       kInvalid + "PeriodFromDate is after PeriodToDate.  "},
      {"only a start date", items(line(named + "<PeriodFromDate>2026-12-01</PeriodFromDate>" + priced)),
       kInvalid + "PeriodToDate cannot be NULL. "},
      {"no quantity", items(line(named)), kInvalid + "InvoicedQuantity cannot be NULL. "},
      {"no unit price", items(line(named + "<InvoicedQuantity>1</InvoicedQuantity>")),
       kInvalid + "UnitPriceTaxExclusiveAmount cannot be NULL. "},
      {"no unit tax",
       items(line(named + "<InvoicedQuantity>1</InvoicedQuantity><UnitPriceTaxExclusiveAmount>1</UnitPriceTaxExclusiveAmount>")),
       kInvalid + "UnitPriceTaxAmount cannot be NULL. "},
      {"no rate", items(line(named + priced)), kInvalid + "ClassifiedTaxCategory cannot be NULL. "},
      {"rate 20", items(line(named + priced + "<ClassifiedTaxCategory>20</ClassifiedTaxCategory>")),
       kInvalid + "ClassifiedTaxCategory is invalid, value must be between 0 and 1 inclusive. "},
  });
}

TEST(Samples, AreValidDocumentsOfTheirKinds) {
  struct Sample {
    const char* file;
    int header_byte0;
  };
  for (const Sample& sample : {Sample{"pay.xml", 0x00}, Sample{"invoice.xml", 0x10},
                               Sample{"invoice-items.xml", 0x20}}) {
    SCOPED_TRACE(sample.file);
    ReadResult read = read_xml(read_file_bytes(std::string(ZARN_SOURCE_DIR "/samples/") + sample.file));
    ASSERT_EQ(read.status, 0) << read.line;
    ASSERT_NE(read.document, nullptr);
    EXPECT_EQ(read.document->header.bytes[0], sample.header_byte0);
    EXPECT_EQ(read.document->validate(read.document.get()), 0) << take_error_line();
  }
}

}  // namespace
