// XML -> base32hex -> quorvexdecode -> XML -> base32hex must give the same text, and the
// decoded XML must be a document the reader accepts and validate passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/encode.h"
#include "qrtool/document/xml_reader.h"
#include "tests/qrtool/codec/random_documents.h"
#include "tests/qrtool/codec/test_documents.h"
#include "tests/qrtool/qr/decoders.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// The reader's and the validator's verdict on a decoded text: 0 when both accept it.
int read_and_validate(const std::string& xml) {
  Document* document = nullptr;
  int status = read_xml_document(xml.data(), xml.size(), &document);
  if (!status) status = document ? document->validate(document) : -100;
  destroy_document(document);
  return status;
}

void expect_round_trip_through_program(const std::string& xml) {
  const std::string text = encoded_xml(xml);
  ASSERT_FALSE(text.empty());
  const ChildResult run = run_child(bin_path("quorvexdecode"), {}, text + "\n");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.back(), '\n');
  const std::string decoded = run.out.substr(0, run.out.size() - 1);
  EXPECT_EQ(decoded, decoded_xml(text));
  EXPECT_EQ(read_and_validate(decoded), 0) << decoded;
  EXPECT_EQ(encoded_xml(decoded), text) << decoded;
}

}  // namespace

TEST(RoundTrip, CorpusThroughTheProgram) {
  for (const std::string& path : corpus_paths()) {
    SCOPED_TRACE(path);
    expect_round_trip_through_program(read_file_bytes(path));
  }
}

TEST(RoundTrip, DecodedXmlCarriesTheDerivedAmounts) {
  const std::string xml = read_file_bytes(std::string(ZARN_SOURCE_DIR) + "/tests/qrtool/codec/corpus/invoice-lines.xml");
  const std::string decoded = decoded_xml(encoded_xml(xml));
  // Summaries 1000 + 200 and 33.33 + 3.33, claimed 500 + 100: payable 636.66 - 120 - 0.03.
  EXPECT_NE(decoded.find("<TaxInclusiveAmount>1236.66</TaxInclusiveAmount>"), std::string::npos) << decoded;
  EXPECT_NE(decoded.find("<PayableAmount>516.63</PayableAmount>"), std::string::npos) << decoded;
  EXPECT_EQ(decoded.find('\n'), std::string::npos);
}

TEST(RoundTrip, RandomDocuments) {
  std::mt19937 rng(20240517);
  int encoded = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string xml = random_document_xml(rng);
    SCOPED_TRACE(xml);
    ASSERT_EQ(read_and_validate(xml), 0);
    char* text = nullptr;
    size_t length = 0;
    const int status = encode_xml(xml.data(), xml.size(), &text, &length);
    if (status == ERROR_SEQUENCE_LIMIT_EXCEEDED) continue;
    ASSERT_EQ(status, 0);
    const std::string first(text, length);
    std::free(text);
    ++encoded;
    expect_frame_of(first, xml);
    const std::string decoded = decoded_xml(first);
    ASSERT_EQ(read_and_validate(decoded), 0) << decoded;
    ASSERT_EQ(encoded_xml(decoded), first) << decoded;
    // A few go through the program itself as well.
    if (encoded % 80 == 1) expect_round_trip_through_program(xml);
  }
  EXPECT_GT(encoded, 300);
}

TEST(DecodeProgram, ErrorLineAndExitStatus) {
  const struct {
    std::string input;
    int exit_status;
    const char* err;
  } cases[] = {
      {"abcd\n", 1, "ERROR_BASE32HEX: Invalid base32hex string.  \n"},
      {"", 8, "ERROR_UNKNOWN_DOCUMENT: Header not found.  \n"},
      {"00000", 3, "ERROR_COMPRESSION: Invalid compressed data.  \n"},
  };
  for (const auto& c : cases) {
    const ChildResult run = run_child(bin_path("quorvexdecode"), {}, c.input);
    EXPECT_EQ(run.exit_status, c.exit_status) << c.input;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  const ChildResult help = run_child(bin_path("quorvexdecode"), {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("Usage"), std::string::npos);
}

TEST(PlainQrCode, DecodersReadTheEncodedText) {
  TempDir dir;
  for (const std::string& path : corpus_paths()) {
    SCOPED_TRACE(path);
    const std::string xml = read_file_bytes(path);
    const std::string png = dir.file("plain.png");
    const ChildResult run = run_child(bin_path("quorvexqr"), {"--no_logo", "-f=" + png}, xml);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string text = encoded_xml(xml);
    EXPECT_EQ(zbar_decode_png(png), text);
    EXPECT_EQ(zxing_decode_png(png), text);
  }
}
