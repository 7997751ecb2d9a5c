// Reading, validating and releasing documents: the samples, and Pay documents of growing size to
// show that the cost per payment stays flat; reading hostile documents of growing size (many
// attributes, many entity references) to show that the cost per byte stays flat too.
#include <benchmark/benchmark.h>

#include <string>

#include "qrtool/document/document.h"
#include "qrtool/document/xml_reader.h"
#include "tests/support/temp_dir.h"

namespace {

void read_validate_destroy(benchmark::State& state, const std::string& xml) {
  for (auto _ : state) {
    Document* document = nullptr;
    if (read_xml_document(xml.data(), xml.size(), &document) || !document) {
      state.SkipWithError("the document does not read");
      break;
    }
    benchmark::DoNotOptimize(document->validate(document));
    destroy_document(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void BM_Sample(benchmark::State& state, const char* file) {
  read_validate_destroy(state, read_file_bytes(std::string(ZARN_SOURCE_DIR "/samples/") + file));
}
BENCHMARK_CAPTURE(BM_Sample, pay, "pay.xml");
BENCHMARK_CAPTURE(BM_Sample, invoice, "invoice.xml");
BENCHMARK_CAPTURE(BM_Sample, invoice_items, "invoice-items.xml");

void BM_PayPayments(benchmark::State& state) {
  std::string xml = "<Pay><InvoiceID>FV2026-0417</InvoiceID><Payments>";
  for (int64_t i = 0; i < state.range(0); ++i) {
    xml += "<Payment><PaymentOptions>paymentorder</PaymentOptions><Amount>1284.50</Amount>"
           "<CurrencyCode>EUR</CurrencyCode><VariableSymbol>" + std::to_string(1000000 + i) +
           "</VariableSymbol><PaymentNote>Fakt\xC3\xBAra za slu\xC5\xBE" "by</PaymentNote>"
           "<BankAccounts><BankAccount><IBAN>SK3111000000002945017385</IBAN><BIC>TATRSKBX</BIC>"
           "</BankAccount></BankAccounts></Payment>";
  }
  xml += "</Payments></Pay>";
  read_validate_destroy(state, xml);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PayPayments)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// Reading only: such documents are refused or hold nothing to validate. Bytes per second should
// stay the same as the argument grows.
void read_destroy(benchmark::State& state, const std::string& xml) {
  for (auto _ : state) {
    Document* document = nullptr;
    benchmark::DoNotOptimize(read_xml_document(xml.data(), xml.size(), &document));
    if (document) destroy_document(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

// Elements of 256 attributes each (the most that is read), range(0) of them.
void BM_CrowdedElements(benchmark::State& state) {
  std::string element = "<e";
  for (int i = 0; i < 256; ++i) element += " a" + std::to_string(i) + "=\"1\"";
  element += "/>";
  std::string xml = "<Pay>";
  for (int64_t i = 0; i < state.range(0); ++i) xml += element;
  read_destroy(state, xml + "</Pay>");
}
BENCHMARK(BM_CrowdedElements)->Arg(10)->Arg(100)->Arg(1000);

// range(0) references to a 1000-character entity in one text, past the substitution bound at the
// largest argument.
void BM_EntityReferences(benchmark::State& state) {
  std::string xml = "<!DOCTYPE Pay [<!ENTITY k \"" + std::string(1000, 'k') + "\">]><Pay><InvoiceID>";
  for (int64_t i = 0; i < state.range(0); ++i) xml += "&k;";
  read_destroy(state, xml + "</InvoiceID></Pay>");
}
BENCHMARK(BM_EntityReferences)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(400000);

}  // namespace
