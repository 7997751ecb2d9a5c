// Whole frames: every stream is decoded by liblzma and every checksum recomputed by zlib.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/base32hex.h"
#include "qrtool/codec/compression.h"
#include "qrtool/codec/crc32.h"
#include "qrtool/codec/decode.h"
#include "qrtool/codec/encode.h"
#include "qrtool/codec/field_sequence.h"
#include "qrtool/document/pay.h"
#include "qrtool/document/xml_reader.h"
#include "qrtool/document/xml_writer.h"
#include "tests/qrtool/codec/test_documents.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<unsigned char> frame_of(const std::string& text) {
  unsigned char* bytes = nullptr;
  size_t length = 0;
  EXPECT_EQ(base32hex_decode(text.data(), text.size(), &bytes, &length), 0);
  std::vector<unsigned char> frame(bytes, bytes + length);
  std::free(bytes);
  return frame;
}

std::string base32hex_of(const std::vector<unsigned char>& bytes) {
  char* text = nullptr;
  size_t length = 0;
  EXPECT_EQ(base32hex_encode(bytes.data(), bytes.size(), &text, &length), 0);
  std::string result(text, length);
  std::free(text);
  return result;
}

// A frame around any payload, so that damaged payloads can be framed as the encoder would.
std::string framed(unsigned char byte0, unsigned char byte1, const std::vector<unsigned char>& payload) {
  std::vector<unsigned char> frame(2 + frame_bound(payload.size()));
  frame[0] = byte0;
  frame[1] = byte1;
  size_t tail = frame.size() - 2;
  EXPECT_EQ(compress_payload(payload.data(), payload.size(), frame.data() + 2, &tail), 0);
  frame.resize(2 + tail);
  return base32hex_of(frame);
}

std::vector<unsigned char> payload_of(const std::string& fields, uint32_t crc) {
  std::vector<unsigned char> payload;
  for (int i = 0; i < 4; ++i) payload.push_back(static_cast<unsigned char>(crc >> (8 * i)));
  for (char c : fields) payload.push_back(static_cast<unsigned char>(c));
  return payload;
}

struct Encoded {
  int status;
  std::string text;
};

Encoded encode(const Document* document) {
  char* text = nullptr;
  size_t length = 0;
  Encoded result{encode_document(document, &text, &length), {}};
  if (!result.status) {
    result.text.assign(text, length);
    std::free(text);
  }
  return result;
}

// A Pay whose joined fields are exactly length bytes long, padded through its note.
Document* pay_of_length(size_t length) {
  const std::string head =
      "<Pay><InvoiceID>A1</InvoiceID><Payments><Payment><PaymentOptions>paymentorder</PaymentOptions>"
      "<CurrencyCode>EUR</CurrencyCode><PaymentNote>";
  const std::string tail =
      "</PaymentNote><BankAccounts><BankAccount><IBAN>SK3112000000198742637541</IBAN><BIC>TATRSKBX</BIC>"
      "</BankAccount></BankAccounts></Payment></Payments></Pay>";
  const size_t base = serialized_xml(head + "x" + tail).size() - 1;
  const std::string xml = head + std::string(length - base, 'n') + tail;
  Document* document = nullptr;
  EXPECT_EQ(read_xml_document(xml.data(), xml.size(), &document), 0);
  return document;
}

}  // namespace

TEST(EncodeXml, FramesDecodeWithIndependentCoders) {
  for (const std::string& path : corpus_paths()) {
    SCOPED_TRACE(path);
    const std::string xml = read_file_bytes(path);
    ASSERT_LE(serialized_xml(xml).size(), 550u);
    expect_frame_of(encoded_xml(xml), xml);
  }
}

TEST(EncodeDocument, SequenceLimit) {
  Document* exact = pay_of_length(550);
  Document* over = pay_of_length(551);
  EXPECT_EQ(encode(exact).status, 0);
  const Encoded rejected = encode(over);
  EXPECT_EQ(rejected.status, ERROR_SEQUENCE_LIMIT_EXCEEDED);
  EXPECT_STREQ(error_state().message, "Sequence limit exceeded.");
  EXPECT_STREQ(error_state().detail, "");
  set_sequence_limit(551);
  EXPECT_EQ(encode(over).status, 0);
  set_sequence_limit(550);
  destroy_document(exact);
  destroy_document(over);
}

TEST(EncodeDocument, Failures) {
  char* text = nullptr;
  EXPECT_EQ(encode_xml("<Pay/>", 6, nullptr, nullptr), ERROR_NULL_POINTER);
  EXPECT_STREQ(error_state().message, "Base32hex cannot be NULL. ");
  EXPECT_EQ(encode_document(nullptr, nullptr, nullptr), ERROR_NULL_POINTER);
  EXPECT_STREQ(error_state().message, "Base32hex pointer cannot be NULL.");
  EXPECT_EQ(encode_document(nullptr, &text, nullptr), ERROR_NULL_POINTER);
  EXPECT_STREQ(error_state().message, "Document cannot be null. ");
  EXPECT_EQ(encode_xml("<Other/>", 8, &text, nullptr), ERROR_NULL_POINTER);
  EXPECT_STREQ(error_state().message, "Document cannot be null. ");
  // A validation failure comes back unchanged.
  const std::string lower = "<Pay><Payments><Payment><PaymentOptions>paymentorder</PaymentOptions>"
                            "<CurrencyCode>eur</CurrencyCode></Payment></Payments></Pay>";
  EXPECT_EQ(encode_xml(lower.data(), lower.size(), &text, nullptr), ERROR_INVALID_VALUE);
  EXPECT_STREQ(error_state().message, "CurrencyCode");
  EXPECT_EQ(text, nullptr);
}

TEST(EncodeXmlKeepDocument, HandsOverOrDiscards) {
  const std::string xml = read_file_bytes(std::string(ZARN_SOURCE_DIR) + "/tests/qrtool/codec/corpus/invoice-lines.xml");
  char* text = nullptr;
  size_t length = 0;
  Document* document = nullptr;
  ASSERT_EQ(encode_xml_keep_document(xml.data(), xml.size(), &text, &length, &document, false), 0);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->header.bytes[1], 0x10);  // ProformaInvoice
  EXPECT_EQ(std::string(text, length), encoded_xml(xml));
  destroy_document(document);
  std::free(text);

  ASSERT_EQ(encode_xml_keep_document(xml.data(), xml.size(), &text, &length, &document, true), 0);
  EXPECT_EQ(document, nullptr);
  std::free(text);
}

TEST(DecodeDocument, DamagedTexts) {
  const std::string fields = "A1\t0";
  const uint32_t good = crc32(fields.data(), fields.size());
  Document* document = nullptr;
  const std::string ok = framed(0x00, 0x00, payload_of(fields, good));
  ASSERT_EQ(decode_document(ok.data(), ok.size(), &document), 0);
  destroy_document(document);

  const std::vector<unsigned char> whole = frame_of(ok);
  const std::vector<unsigned char> truncated(whole.begin(), whole.begin() + (whole.size() - 3));
  std::vector<unsigned char> too_long = frame_of(ok);
  too_long[2] += 1;  // the length field promises one byte more than the stream holds

  const struct {
    std::string text;
    int status;
    const char* message;
  } cases[] = {
      {framed(0x00, 0x00, payload_of(fields, good ^ 1)), ERROR_CHECKSUM, "Checksum does not match the payload. "},
      {framed(0x00, 0x00, payload_of("A1\t1", good)), ERROR_CHECKSUM, "Checksum does not match the payload. "},
      {framed(0x00, 0x00, {1, 2, 3}), ERROR_BAD_FORMAT, "Payload length does not match the frame. "},
      {base32hex_of(truncated), ERROR_BAD_FORMAT, "Payload length does not match the frame. "},
      {base32hex_of(too_long), ERROR_BAD_FORMAT, "Payload length does not match the frame. "},
      {framed(0x30, 0x00, payload_of(fields, good)), ERROR_UNKNOWN_DOCUMENT, "Unknown document type or version. "},
      {framed(0x01, 0x00, payload_of(fields, good)), ERROR_UNKNOWN_DOCUMENT, "Unknown document type or version. "},
      {"", ERROR_UNKNOWN_DOCUMENT, "Header not found. "},
      {"00", ERROR_UNKNOWN_DOCUMENT, "Header not found. "},
      {"00000", ERROR_COMPRESSION, "Invalid compressed data. "},
      {ok.substr(0, 10) + "w", ERROR_BASE32HEX, "Invalid base32hex string. "},
  };
  for (const auto& c : cases) {
    document = nullptr;
    EXPECT_EQ(decode_document(c.text.data(), c.text.size(), &document), c.status) << c.text;
    EXPECT_STREQ(error_state().message, c.message) << c.text;
    EXPECT_EQ(document, nullptr);
  }
}

// Damage anywhere in a text is a normal input: decoding gives a document or one of its error
// codes, never a crash (this test earns its keep under the sanitizers).
TEST(DecodeDocument, DamageGivesAnErrorOrADocument) {
  std::mt19937 rng(99);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  auto decodes = [](const std::string& text) {
    Document* document = nullptr;
    const int status = decode_document(text.data(), text.size(), &document);
    if (status) {
      EXPECT_TRUE(status == ERROR_BASE32HEX || status == ERROR_CHECKSUM || status == ERROR_COMPRESSION ||
                  status == ERROR_BAD_FORMAT || status == ERROR_UNKNOWN_DOCUMENT)
          << status << " for " << text;
      EXPECT_EQ(document, nullptr);
      return;
    }
    char* xml = nullptr;
    const int written = write_xml_document(document, &xml, nullptr);
    EXPECT_TRUE(written == 0 || written == ERROR_XML);
    std::free(xml);
    destroy_document(document);
  };

  // Characters of real texts replaced, dropped or cut off.
  for (const std::string& path : corpus_paths()) {
    const std::string text = encoded_xml(read_file_bytes(path));
    for (int i = 0; i < 150; ++i) {
      std::string damaged = text;
      switch (i % 3) {
        case 0: damaged[pick(damaged.size())] = alphabet[pick(32)]; break;
        case 1: damaged.erase(pick(damaged.size()), 1); break;
        default: damaged.resize(pick(damaged.size())); break;
      }
      decodes(damaged);
    }
  }
  // Fields that no encoder wrote, framed with a correct checksum so that they reach the parser:
  // huge and negative counts, flags, stray numbers and texts under every kind and document type.
  const std::vector<std::string> pieces = {"", "", "0", "1", "2", "-1", "99999999999", "2000000000", "x",
                                           "12.5", "1,5", "20240230", "2024", "nan", "-inf", "1e308"};
  for (int i = 0; i < 1000; ++i) {
    std::string fields;
    for (size_t n = pick(60); n > 0; --n) fields += pieces[pick(pieces.size())] + "\t";
    const unsigned char byte0 = static_cast<unsigned char>(pick(3) << 4);
    const unsigned char byte1 = static_cast<unsigned char>(pick(7) << 4);
    decodes(framed(byte0, byte1, payload_of(fields, crc32(fields.data(), fields.size()))));
  }
}
