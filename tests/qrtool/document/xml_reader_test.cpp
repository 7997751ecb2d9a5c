// Reading XML into the model: leaf conversions, presence of records and lists, the root and its
// type attribute, parser failures, and what the parser must never do with outside references.
#include "qrtool/document/xml_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "qrtool/document/invoice.h"
#include "qrtool/document/invoice_items.h"
#include "qrtool/document/pay.h"
#include "tests/qrtool/document/document_testing.h"
#include "tests/support/temp_dir.h"

namespace {

std::string pay_with(const std::string& payment) {
  return "<Pay><Payments><Payment>" + payment + "</Payment></Payments></Pay>";
}

// The first payment of a Pay read from xml; the test fails when there is none.
struct ReadPayment {
  ReadResult read;
  const Payment* payment = nullptr;
};

ReadPayment read_payment(const std::string& inner) {
  ReadPayment r{read_xml(pay_with(inner))};
  if (r.read.status == 0 && r.read.document) {
    r.payment = static_cast<const Payment*>(pointer_list_get(as_pay(r.read.document.get())->Payments, 0));
  }
  return r;
}

struct ErrorCase {
  const char* payment;
  const char* line;
};

TEST(XmlReader, ConversionErrorsNameTheElement) {
  const std::vector<ErrorCase> cases = {
      {"<Amount>12,50</Amount>",
       "ERROR_XML: Amount Invalid decimal format. Use dot '.' as a decimal mark."},
      {"<Amount>12.5 </Amount>",
       "ERROR_XML: Amount Invalid decimal format. Use dot '.' as a decimal mark."},
      {"<Amount>EUR 5</Amount>",
       "ERROR_XML: Amount Invalid decimal format. Use dot '.' as a decimal mark."},
      {"<StandingOrderExt><Day>5 </Day></StandingOrderExt>",
       "ERROR_XML: Day Invalid integer format."},
      {"<StandingOrderExt><Day>5.0</Day></StandingOrderExt>",
       "ERROR_XML: Day Invalid integer format."},
      {"<StandingOrderExt><Day> </Day></StandingOrderExt>", "ERROR_XML: Day Invalid integer format."},
      {"<StandingOrderExt><Periodicity>monthly</Periodicity></StandingOrderExt>",
       "ERROR_XML: Periodicity Invalid enum value."},
      {"<StandingOrderExt><Month>May May</Month></StandingOrderExt>",
       "ERROR_XML: Month Contains duplicate value."},
      {"<PaymentOptions>paymentorder paymentorder</PaymentOptions>",
       "ERROR_XML: PaymentOptions Contains duplicate value."},
      {"<DirectDebitExt><DirectDebitScheme>sepa</DirectDebitScheme></DirectDebitExt>",
       "ERROR_XML: DirectDebitScheme Invalid enum value."},
      {"<DirectDebitExt><DirectDebitType>once</DirectDebitType></DirectDebitExt>",
       "ERROR_XML: DirectDebitType Invalid enum value."},
      {"<DirectDebitExt><MaxAmount>1e</MaxAmount></DirectDebitExt>",
       "ERROR_XML: MaxAmount Invalid decimal format. Use dot '.' as a decimal mark."},
      // Fields are read in a fixed order, not in the order of the elements.
      {"<Amount>x</Amount><PaymentOptions>cash cash</PaymentOptions>"
       "<PaymentOptions>paymentorder paymentorder</PaymentOptions>",
       "ERROR_XML: Amount Invalid decimal format. Use dot '.' as a decimal mark."},
      {"<Amount>x</Amount><PaymentOptions>directdebit directdebit</PaymentOptions>",
       "ERROR_XML: PaymentOptions Contains duplicate value."},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.payment);
    ReadResult r = read_xml(pay_with(c.payment));
    EXPECT_EQ(r.status, ERROR_XML);
    EXPECT_EQ(r.document, nullptr);
    EXPECT_EQ(r.line, c.line);
  }
}

TEST(XmlReader, NumbersAreConvertedLikeTheStandardLibrary) {
  struct NumberCase {
    const char* text;
    double amount;
  };
  for (const NumberCase& c : std::vector<NumberCase>{
           {"12.50", 12.5}, {" 12.5", 12.5}, {"-0.01", -0.01}, {"1e3", 1000}, {"0", 0},
           {"0x1p4", 16}, {"1e-320", 1e-320}, {"1e-400", 0}}) {
    SCOPED_TRACE(c.text);
    ReadPayment r = read_payment(std::string("<Amount>") + c.text + "</Amount>");
    ASSERT_TRUE(r.payment) << r.read.line;
    ASSERT_TRUE(r.payment->Amount);
    EXPECT_EQ(*r.payment->Amount, c.amount);
  }
  struct DayCase {
    const char* text;
    int32_t day;
  };
  for (const DayCase& c : std::vector<DayCase>{
           {" 5", 5}, {"+7", 7}, {"-3", -3}, {"0", 0}, {"99999999999", INT32_MAX},
           {"-99999999999", INT32_MIN}}) {
    SCOPED_TRACE(c.text);
    ReadPayment r = read_payment(std::string("<StandingOrderExt><Day>") + c.text +
                                 "</Day></StandingOrderExt>");
    ASSERT_TRUE(r.payment) << r.read.line;
    ASSERT_TRUE(r.payment->StandingOrderExt->Day);
    EXPECT_EQ(*r.payment->StandingOrderExt->Day, c.day);
  }
}

// An amount that is not a number, or too large for one, has no place in a payment: every
// decimal field refuses it with its format error.
TEST(XmlReader, NonFiniteDecimalsAreRefused) {
  const std::string format = " Invalid decimal format. Use dot '.' as a decimal mark.";
  struct Case {
    std::string xml;
    const char* field;
  };
  std::vector<Case> cases;
  for (const char* value : {"nan", "NaN", "-nan(1)", "inf", "-Infinity", "1e309", "-1e309"})
    cases.push_back({pay_with(std::string("<Amount>") + value + "</Amount>"), "Amount"});
  cases.push_back({pay_with("<DirectDebitExt><MaxAmount>inf</MaxAmount></DirectDebitExt>"), "MaxAmount"});
  cases.push_back({"<Invoice><CurrRate>nan</CurrRate></Invoice>", "CurrRate"});
  cases.push_back({"<Invoice><TaxCategorySummaries><TaxCategorySummary><TaxAmount>1e400</TaxAmount>"
                   "</TaxCategorySummary></TaxCategorySummaries></Invoice>", "TaxAmount"});
  cases.push_back({"<InvoiceItems><InvoiceLines><InvoiceLine><UnitPriceTaxAmount>infinity"
                   "</UnitPriceTaxAmount></InvoiceLine></InvoiceLines></InvoiceItems>",
                   "UnitPriceTaxAmount"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    ReadResult r = read_xml(c.xml);
    EXPECT_EQ(r.status, ERROR_XML);
    EXPECT_EQ(r.document, nullptr);
    EXPECT_EQ(r.line, std::string("ERROR_XML: ") + c.field + format);
  }
}

TEST(XmlReader, SetsEnumerationsAndCodedPeriodicity) {
  struct SetCase {
    const char* text;
    int32_t mask;
  };
  for (const SetCase& c : std::vector<SetCase>{
           {"paymentorder standingorder", 3},
           {"  directdebit   paymentorder ", 5},
           {"paymentorder transfer", 1},
           {"Paymentorder", 0},
           {"paymentorder\tstandingorder", 0}}) {
    SCOPED_TRACE(c.text);
    ReadPayment r = read_payment(std::string("<PaymentOptions>") + c.text + "</PaymentOptions>");
    ASSERT_TRUE(r.payment) << r.read.line;
    ASSERT_TRUE(r.payment->PaymentOptions);
    EXPECT_EQ(*r.payment->PaymentOptions, c.mask);
  }

  ReadPayment r = read_payment(
      "<StandingOrderExt><Month>January December</Month><Periodicity>Bimonthly</Periodicity>"
      "</StandingOrderExt><DirectDebitExt><DirectDebitScheme>SEPA</DirectDebitScheme>"
      "<DirectDebitType>recurrent</DirectDebitType></DirectDebitExt>");
  ASSERT_TRUE(r.payment) << r.read.line;
  EXPECT_EQ(*r.payment->StandingOrderExt->Month, 1 | (1 << 11));
  EXPECT_STREQ(r.payment->StandingOrderExt->Periodicity, "B");
  EXPECT_EQ(*r.payment->DirectDebitExt->DirectDebitScheme, 1);
  EXPECT_EQ(*r.payment->DirectDebitExt->DirectDebitType, 1);

  for (const char* name : {"Daily", "Weekly", "Biweekly", "Monthly", "Quarterly", "Annually",
                           "Semiannually"}) {
    ReadPayment p = read_payment(std::string("<StandingOrderExt><Periodicity>") + name +
                                 "</Periodicity></StandingOrderExt>");
    ASSERT_TRUE(p.payment) << name;
    const char expected = name[0] == 'B' ? 'b' : name[0] == 'S' ? 's' : static_cast<char>(name[0] + 32);
    EXPECT_EQ(p.payment->StandingOrderExt->Periodicity[0], expected) << name;
    EXPECT_EQ(p.payment->StandingOrderExt->Periodicity[1], '\0') << name;
  }
}

TEST(XmlReader, EmptyElementsAreAbsentButRecordsAndListsArePresent) {
  ReadPayment r = read_payment(
      "<PaymentNote></PaymentNote><CurrencyCode/><VariableSymbol><!-- none --></VariableSymbol>"
      "<PaymentOptions></PaymentOptions><StandingOrderExt/><BankAccounts> <x/> </BankAccounts>");
  ASSERT_TRUE(r.payment) << r.read.line;
  EXPECT_EQ(r.payment->PaymentNote, nullptr);
  EXPECT_EQ(r.payment->CurrencyCode, nullptr);
  EXPECT_EQ(r.payment->VariableSymbol, nullptr);
  EXPECT_EQ(r.payment->PaymentOptions, nullptr);
  ASSERT_NE(r.payment->StandingOrderExt, nullptr);
  EXPECT_EQ(r.payment->StandingOrderExt->Day, nullptr);
  EXPECT_EQ(r.payment->StandingOrderExt->Periodicity, nullptr);
  ASSERT_NE(r.payment->BankAccounts, nullptr);
  EXPECT_EQ(r.payment->BankAccounts->count, 0u);
  EXPECT_EQ(r.payment->DirectDebitExt, nullptr);
  EXPECT_EQ(r.payment->Amount, nullptr);

  ReadResult empty = read_xml("<Pay><Payments/></Pay>");
  ASSERT_TRUE(empty.document);
  ASSERT_NE(as_pay(empty.document.get())->Payments, nullptr);
  EXPECT_EQ(as_pay(empty.document.get())->Payments->count, 0u);
  EXPECT_EQ(as_pay(empty.document.get())->InvoiceID, nullptr);
}

TEST(XmlReader, TextsKeepTheirBytesAndTakeEntities) {
  ReadResult r = read_xml(
      "<?xml version=\"1.0\"?><!DOCTYPE Pay [<!ENTITY firma \"Pek\xC3\xA1re\xC5\x88\">]>"
      "<Pay xmlns=\"urn:example\" xmlns:q=\"urn:other\"><q:InvoiceID> A&amp;B &lt;1&gt; </q:InvoiceID>"
      "<Payments><Payment><PaymentNote>&firma; \xC4\x8Eur\xC4\x8Do<![CDATA[ <x> ]]></PaymentNote>"
      "<BankAccounts><BankAccount><IBAN>SK31</IBAN></BankAccount><Other/>"
      "<BankAccount><BIC>TATRSKBX</BIC></BankAccount></BankAccounts></Payment></Payments></Pay>");
  ASSERT_EQ(r.status, 0) << r.line;
  const Pay* pay = as_pay(r.document.get());
  EXPECT_STREQ(pay->InvoiceID, " A&B <1> ");
  const auto* payment = static_cast<const Payment*>(pointer_list_get(pay->Payments, 0));
  EXPECT_STREQ(payment->PaymentNote, "Pek\xC3\xA1re\xC5\x88 \xC4\x8Eur\xC4\x8Do <x> ");
  ASSERT_EQ(payment->BankAccounts->count, 2u);
  const auto* first = static_cast<const BankAccount*>(pointer_list_get(payment->BankAccounts, 0));
  const auto* second = static_cast<const BankAccount*>(pointer_list_get(payment->BankAccounts, 1));
  EXPECT_STREQ(first->IBAN, "SK31");
  EXPECT_EQ(first->BIC, nullptr);
  EXPECT_STREQ(second->BIC, "TATRSKBX");
}

TEST(XmlReader, InvoiceFieldsAndIgnoredDerivedAmounts) {
  ReadResult r = read_xml(
      "<Invoice><InvoiceID>FV1</InvoiceID><NumberOfInvoiceLines>3</NumberOfInvoiceLines>"
      "<SupplierParty><PostalAddress><Country>SVK</Country></PostalAddress><Contact/></SupplierParty>"
      "<TaxCategorySummaries><TaxCategorySummary><TaxExclusiveAmount>10</TaxExclusiveAmount>"
      "<TaxInclusiveAmount>99</TaxInclusiveAmount></TaxCategorySummary></TaxCategorySummaries>"
      "<MonetarySummary><PayableAmount>99</PayableAmount><PaidDepositsAmount>1.5</PaidDepositsAmount>"
      "</MonetarySummary><PaymentMeans>cash other</PaymentMeans></Invoice>");
  ASSERT_EQ(r.status, 0) << r.line;
  const Invoice* invoice = as_invoice(r.document.get());
  EXPECT_EQ(*invoice->NumberOfInvoiceLines, 3);
  EXPECT_STREQ(invoice->SupplierParty->PostalAddress->Country, "SVK");
  EXPECT_NE(invoice->SupplierParty->Contact, nullptr);
  EXPECT_EQ(invoice->CustomerParty, nullptr);
  const auto* summary =
      static_cast<const TaxCategorySummary*>(pointer_list_get(invoice->TaxCategorySummaries, 0));
  EXPECT_EQ(*summary->TaxExclusiveAmount, 10);
  EXPECT_EQ(summary->TaxInclusiveAmount, nullptr);
  EXPECT_EQ(invoice->MonetarySummary->PayableAmount, nullptr);
  EXPECT_EQ(*invoice->MonetarySummary->PaidDepositsAmount, 1.5);
  EXPECT_EQ(*invoice->PaymentMeans, (1 << 1) | (1 << 6));

  ReadResult items = read_xml(
      "<InvoiceItems><InvoiceLines><InvoiceLine><OrderReference><OrderLineID>2</OrderLineID>"
      "</OrderReference><LineTaxAmount>5</LineTaxAmount><UnitPriceTaxInclusiveAmount>5"
      "</UnitPriceTaxInclusiveAmount><UnitPriceTaxAmount>0.2</UnitPriceTaxAmount></InvoiceLine>"
      "</InvoiceLines></InvoiceItems>");
  ASSERT_EQ(items.status, 0) << items.line;
  const auto* line = static_cast<const InvoiceLine*>(
      pointer_list_get(as_invoice_items(items.document.get())->InvoiceLines, 0));
  EXPECT_STREQ(line->OrderReference->OrderLineID, "2");
  EXPECT_EQ(line->OrderReference->OrderID, nullptr);
  EXPECT_EQ(line->DeliveryNoteReference, nullptr);
  EXPECT_EQ(line->LineTaxAmount, nullptr);
  EXPECT_EQ(line->UnitPriceTaxInclusiveAmount, nullptr);
  EXPECT_EQ(*line->UnitPriceTaxAmount, 0.2);
}

TEST(XmlReader, RootNameAndTypeAttribute) {
  const char* const kBadType = "ERROR_XML: Attribute 'type' in root element has invalid value. ";
  struct RootCase {
    const char* xml;
    int status;
    int kind;          // -1: no document
    int header_byte1;  // when a document is built
    const char* line;
  };
  const std::vector<RootCase> cases = {
      {"<Pay/>", 0, 0, 0x00, ""},
      {"<Pay xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"Pay\"/>", 0, 0, 0,
       ""},
      {"<Pay type=\"Pay\"/>", 0, 0, 0, ""},
      {"<Pay xmlns:q=\"urn:q\" q:type=\"Invoice\"/>", ERROR_XML, -1, 0, kBadType},
      {"<Pay type=\"\"/>", ERROR_XML, -1, 0, kBadType},
      {"<Invoice/>", 0, 1, 0x00, ""},
      {"<Invoice type=\"ProformaInvoice\"/>", 0, 1, 0x10, ""},
      {"<Invoice type=\"CreditNote\"/>", 0, 1, 0x20, ""},
      {"<Invoice type=\"DebitNote\"/>", 0, 1, 0x30, ""},
      {"<Invoice type=\"AdvanceInvoice\"/>", 0, 1, 0x40, ""},
      {"<Invoice type=\"creditnote\"/>", ERROR_XML, -1, 0, kBadType},
      {"<InvoiceItems type=\"InvoiceItems\"/>", 0, 2, 0, ""},
      {"<InvoiceItems type=\"Invoice\"/>", ERROR_XML, -1, 0, kBadType},
      {"<pay/>", 0, -1, 0, ""},
      {"<Order><Pay/></Order>", 0, -1, 0, ""},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.xml);
    ReadResult r = read_xml(c.xml);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.line, c.line);
    if (c.kind < 0) {
      EXPECT_EQ(r.document, nullptr);
      continue;
    }
    ASSERT_NE(r.document, nullptr);
    EXPECT_EQ(r.document->header.bytes[0], c.kind << 4);
    EXPECT_EQ(r.document->header.bytes[1], c.header_byte1);
  }
}

TEST(XmlReader, UnknownRootLeavesTheCallersDocumentUntouched) {
  Document* sentinel = reinterpret_cast<Document*>(&sentinel);
  Document* document = sentinel;
  const std::string xml = "<Order/>";
  EXPECT_EQ(read_xml_document(xml.data(), xml.size(), &document), 0);
  EXPECT_EQ(document, sentinel);
}

// "Getting root element error\n" and, after the separator blank, every parser message followed
// by " line:" and its line number.
void expect_parser_failure(const std::string& xml, int line_number) {
  SCOPED_TRACE(xml);
  ReadResult r = read_xml(xml);
  EXPECT_EQ(r.status, ERROR_XML);
  EXPECT_EQ(r.document, nullptr);
  const std::string head = "ERROR_XML: Getting root element error\n ";
  ASSERT_EQ(r.line.compare(0, head.size(), head), 0) << r.line;
  const std::string tail = " line:" + std::to_string(line_number) + ",\n";
  EXPECT_NE(r.line.find(tail), std::string::npos) << r.line;
  EXPECT_EQ(r.line.substr(r.line.size() - 2), ",\n") << r.line;
  // The joined messages belong to the error state and go with the first line built from them.
  EXPECT_EQ(take_error_line(), "ERROR_XML: Getting root element error\n ");
}

TEST(XmlReader, MalformedInputGivesTheParserMessagesWithTheirLines) {
  expect_parser_failure("<Pay><Payments></Pay>", 1);
  expect_parser_failure("<?xml version=\"1.0\"?>\n<Pay>\n  <InvoiceID>1</Invoice>\n</Pay>\n", 3);
  expect_parser_failure("not xml at all", 1);
  expect_parser_failure("<Pay>\n\n\n\n<Amount>&nbsp;</Amount></Pay>", 5);
  expect_parser_failure("\xEF\xBB\xBF<Pay>\xFF</Pay>", 1);
}

TEST(XmlReader, EmptyAndNullInput) {
  ReadResult empty = read_xml("");
  EXPECT_EQ(empty.status, ERROR_XML);
  EXPECT_EQ(empty.line.rfind("ERROR_XML: Getting root element error", 0), 0u) << empty.line;
  EXPECT_EQ(empty.document, nullptr);

  Document* document = nullptr;
  EXPECT_EQ(read_xml_document(nullptr, 0, &document), ERROR_NULL_POINTER);
  EXPECT_EQ(take_error_line(), "ERROR_NULL_POINTER: XML cannot be NULL. ");
  EXPECT_EQ(document, nullptr);
}

TEST(XmlReader, ExternalEntitiesAndDocumentTypesAreNeverLoaded) {
  TempDir dir;
  const std::string secret = "tajne-heslo-4711";
  write_file_bytes(dir.file("secret.txt"), secret);
  write_file_bytes(dir.file("secret.dtd"), "<!ENTITY leak \"" + secret + "\">");
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE Pay SYSTEM \"file://" + dir.file("secret.dtd") + "\" [\n"
      "<!ENTITY file SYSTEM \"file://" + dir.file("secret.txt") + "\">\n"
      "<!ENTITY % remote SYSTEM \"file://" + dir.file("secret.dtd") + "\"> %remote;\n]>\n"
      "<Pay><InvoiceID>[&file;]</InvoiceID><Payments><Payment><PaymentNote>[&leak;]</PaymentNote>"
      "</Payment></Payments></Pay>";
  ReadResult r = read_xml(xml);
  ASSERT_EQ(r.status, 0) << r.line;
  const Pay* pay = as_pay(r.document.get());
  EXPECT_STREQ(pay->InvoiceID, "[]");
  const auto* payment = static_cast<const Payment*>(pointer_list_get(pay->Payments, 0));
  ASSERT_NE(payment, nullptr);
  EXPECT_STREQ(payment->PaymentNote, "[]");
}

TEST(XmlReader, ExponentialEntityExpansionIsRefused) {
  std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE Pay [<!ENTITY e0 \"hahahahahahahahahaha\">";
  for (int i = 1; i <= 12; ++i) {
    xml += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) xml += "&e" + std::to_string(i - 1) + ";";
    xml += "\">";
  }
  xml += "]><Pay><InvoiceID>&e12;</InvoiceID></Pay>";
  ReadResult r = read_xml(xml);
  EXPECT_EQ(r.status, ERROR_XML) << r.line.substr(0, 200);
  EXPECT_EQ(r.document, nullptr);
}

std::string attributes(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += " a" + std::to_string(i) + "=\"x>y\"";
  return list;
}

// Each ASCII character as a UTF-16 little-endian unit, after the byte order mark.
std::string utf16le(const std::string& ascii) {
  std::string units = "\xFF\xFE";
  for (char c : ascii) units += std::string{c, '\0'};
  return units;
}

// The parser compares every attribute of an element with the earlier ones, so the count per
// element is bounded before parsing; markup that only looks like attributes does not count.
TEST(XmlReader, ElementsWithTooManyAttributesAreRefused) {
  for (const std::string& xml :
       {"<Pay" + attributes(257) + "/>",
        "<?xml version=\"1.0\"?>\n<Pay>\n<Payments" + attributes(300) + "></Payments></Pay>",
        utf16le("<?xml version=\"1.0\"?><Pay" + attributes(257) + "/>")}) {
    SCOPED_TRACE(xml.substr(0, 60));
    ReadResult r = read_xml(xml);
    EXPECT_EQ(r.status, ERROR_XML);
    EXPECT_EQ(r.document, nullptr);
    EXPECT_NE(r.line.find("Element has more than 256 attributes\n line:"), std::string::npos) << r.line;
  }
  EXPECT_NE(read_xml("<?xml version=\"1.0\"?>\n<Pay>\n<Payments" + attributes(300) + "/></Pay>")
                .line.find(" line:3,"),
            std::string::npos);

  const std::string look_alike = attributes(300);
  for (const std::string& xml :
       {"<Pay" + attributes(256) + "><InvoiceID>7</InvoiceID></Pay>",
        "<Pay><!--" + look_alike + "--><?pi" + look_alike + "?><InvoiceID><![CDATA[<x" + look_alike +
            ">]]>7</InvoiceID></Pay>",
        "<!DOCTYPE Pay [<!-- ' --><!ENTITY e '<x" + look_alike + "/>'>]><Pay><InvoiceID>7</InvoiceID></Pay>",
        utf16le("<?xml version=\"1.0\"?><Pay" + attributes(256) + "><InvoiceID>7</InvoiceID></Pay>")}) {
    SCOPED_TRACE(xml.substr(0, 60));
    ReadResult r = read_xml(xml);
    ASSERT_EQ(r.status, 0) << r.line;
    ASSERT_NE(r.document, nullptr);
    EXPECT_NE(as_pay(r.document.get())->InvoiceID, nullptr);
  }
}

// Entities substituted into texts may make at most a mebibyte of text for the whole document,
// counting every reference followed, so that reading stays linear in the input.
TEST(XmlReader, EntitySubstitutionIsBounded) {
  const std::string kilobyte = "<!ENTITY k \"" + std::string(1024, 'k') + "\">";
  auto references = [](const char* name, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string("&") + name + ";";
    return text;
  };
  // Empty entities, nested: two million references and no text at all.
  const std::string nested = "<!ENTITY z \"\"><!ENTITY z1 \"" + references("z", 100) + "\">";
  struct Case {
    std::string xml;
    const char* line;
  };
  const Case cases[] = {
      {"<!DOCTYPE Pay [" + kilobyte + "]><Pay><InvoiceID>" + references("k", 1025) +
           "</InvoiceID></Pay>",
       "ERROR_XML: InvoiceID Entity references expand beyond 1048576 characters."},
      // The budget is the document's, not each element's.
      {"<!DOCTYPE Pay [" + kilobyte + "]><Pay><InvoiceID>" + references("k", 600) +
           "</InvoiceID><Payments><Payment><PaymentNote>" + references("k", 600) +
           "</PaymentNote></Payment></Payments></Pay>",
       "ERROR_XML: PaymentNote Entity references expand beyond 1048576 characters."},
      {"<!DOCTYPE Pay [" + kilobyte + "]><Pay type=\"" + references("k", 1100) + "\"/>",
       "ERROR_XML: type Entity references expand beyond 1048576 characters."},
      {"<!DOCTYPE Pay [" + nested + "]><Pay><InvoiceID>" + references("z1", 20000) + "</InvoiceID></Pay>",
       "ERROR_XML: InvoiceID Entity references expand beyond 1048576 characters."},
  };
  for (const Case& c : cases) {
    ReadResult r = read_xml(c.xml);
    EXPECT_EQ(r.status, ERROR_XML);
    EXPECT_EQ(r.document, nullptr);
    EXPECT_EQ(r.line, c.line);
  }
  ReadResult within = read_xml("<!DOCTYPE Pay [" + kilobyte + "]><Pay><InvoiceID>" +
                               references("k", 1000) + "</InvoiceID></Pay>");
  ASSERT_EQ(within.status, 0) << within.line;
  EXPECT_EQ(std::strlen(as_pay(within.document.get())->InvoiceID), 1024u * 1000);
}

}  // namespace
