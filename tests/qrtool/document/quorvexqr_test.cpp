// Invalid documents through the real program: exactly one error line on standard error, nothing
// on standard output, no image, and the code as exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

struct RunCase {
  const char* label;
  std::string input;
  std::string err;
  int exit_status;
};

const std::string kAccount =
    "<BankAccounts><BankAccount><IBAN>SK3111000000002945017385</IBAN><BIC>TATRSKBX</BIC>"
    "</BankAccount></BankAccounts>";

std::string pay(const std::string& fields) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pay xmlns:xsi="
         "\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"Pay\">\n<Payments><Payment>"
         "<PaymentOptions>paymentorder</PaymentOptions>" +
         fields + "</Payment></Payments></Pay>\n";
}

TEST(QuorvexqrWithInvalidDocuments, WritesOneErrorLineAndExitsWithTheCode) {
  const std::vector<RunCase> cases = {
      {"decimal comma", pay("<Amount>12,50</Amount>"),
       "ERROR_XML: Amount Invalid decimal format. Use dot '.' as a decimal mark.\n", 9},
      {"lower-case currency", pay("<CurrencyCode>eur</CurrencyCode>" + kAccount),
       "ERROR_INVALID_VALUE: CurrencyCode is invalid currency code. \n", 4},
      {"SEPA with a variable symbol",
       "<Pay><Payments><Payment><PaymentOptions>directdebit</PaymentOptions><CurrencyCode>EUR"
       "</CurrencyCode>" + kAccount + "<DirectDebitExt><DirectDebitScheme>SEPA</DirectDebitScheme>"
       "<DirectDebitType>one-off</DirectDebitType><VariableSymbol>1</VariableSymbol><MandateID>M"
       "</MandateID><CreditorID>C</CreditorID></DirectDebitExt></Payment></Payments></Pay>",
       "ERROR_INVALID_VALUE: VariableSymbol SEPA direct debit scheme selected\n", 4},
      {"invoice of an unknown type", "<Invoice type=\"Receipt\"/>",
       "ERROR_XML: Attribute 'type' in root element has invalid value. \n", 9},
      {"unknown root", "<Order/>", "ERROR_NULL_POINTER: Document cannot be null.  \n", 254},
      {"empty input", "", "ERROR_XML: Getting root element error \n", 9},
  };
  TempDir dir;
  const std::string image = dir.file("qr.png");
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.label);
    ChildResult r = run_child(bin_path("quorvexqr"), {"-f=" + image}, c.input);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.exit_status, c.exit_status);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(image));
  }
}

TEST(QuorvexqrWithInvalidDocuments, MalformedXmlCarriesTheParserMessagesWithLineNumbers) {
  ChildResult r = run_child(bin_path("quorvexqr"), {"-f=/nonexistent/qr.png"},
                            "<?xml version=\"1.0\"?>\n<Pay>\n<Payments>\n</Pay>\n");
  EXPECT_EQ(r.exit_status, 9);
  const std::string head = "ERROR_XML: Getting root element error\n ";
  ASSERT_EQ(r.err.compare(0, head.size(), head), 0) << r.err;
  EXPECT_NE(r.err.find(" line:4,\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - 3), ",\n\n") << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
