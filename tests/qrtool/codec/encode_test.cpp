// Whole frames: every stream is decoded by liblzma and every checksum recomputed by zlib.
#include <gtest/gtest.h>

#include <unistd.h>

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
#include "tests/support/child_process.h"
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

// A payload with a valid checksum may still carry bytes that no XML document can hold, or a NUL
// that would end its text early: the decoder refuses it, and what it accepts xmllint reads.
TEST(DecodeDocument, TextsThatXmlCannotHoldAreRefused) {
  auto text_with = [](const std::string& id) {
    const std::string fields = "A" + id + "\t1\tx\t0";
    return framed(0x00, 0x00, payload_of(fields, crc32(fields.data(), fields.size())));
  };
  const char* prefix = "ERROR_PAYLOAD_CHARACTER: The payload holds a character that XML cannot hold: ";
  const struct {
    std::string id;
    const char* detail;
  } refused[] = {
      {std::string("1\0" "2", 3), "NUL in field 1."},
      {"\x01", "control character 0x01 in field 1."},
      {"\x1B[0m", "control character 0x1B in field 1."},
      {"\xC3", "invalid UTF-8 byte 0xC3 in field 1."},         // cut short
      {"\xC0\xAF", "invalid UTF-8 byte 0xC0 in field 1."},     // overlong "/"
      {"\xE0\x80\xAF", "invalid UTF-8 byte 0xE0 in field 1."}, // overlong "/"
      {"\xED\xA0\x80", "invalid UTF-8 byte 0xED in field 1."}, // a surrogate
      {"\xF4\x90\x80\x80", "invalid UTF-8 byte 0xF4 in field 1."},  // above U+10FFFF
      {"\x80", "invalid UTF-8 byte 0x80 in field 1."},
      {"\xFF", "invalid UTF-8 byte 0xFF in field 1."},
      {"\xEF\xBF\xBE", "U+FFFE in field 1."},
      {"\xEF\xBF\xBF", "U+FFFF in field 1."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.detail);
    const ChildResult run = run_child(bin_path("quorvexdecode"), {}, text_with(c.id));
    EXPECT_EQ(run.exit_status, ERROR_PAYLOAD_CHARACTER);
    EXPECT_EQ(run.err, std::string(prefix) + c.detail + "\n");
    EXPECT_EQ(run.out, "");
  }
  // The third field (a currency code here) is named by its place.
  const std::string fields = "A1\t1\t\x07";
  Document* document = nullptr;
  const std::string third = framed(0x00, 0x00, payload_of(fields, crc32(fields.data(), fields.size())));
  EXPECT_EQ(decode_document(third.data(), third.size(), &document), ERROR_PAYLOAD_CHARACTER);
  EXPECT_STREQ(error_state().detail, "control character 0x07 in field 3.");
  EXPECT_EQ(document, nullptr);

  ASSERT_EQ(access("/usr/bin/xmllint", X_OK), 0) << "xmllint (libxml2-utils) is required";
  for (const std::string id : {"\n\r", "\x7F", "\xC2\x80", "\xC4\x8E", "\xED\x9F\xBF", "\xEE\x80\x80",
                               "\xEF\xBF\xBD", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "&<>\"'"}) {
    SCOPED_TRACE(id);
    const ChildResult run = run_child(bin_path("quorvexdecode"), {}, text_with(id));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const ChildResult lint = run_child("/usr/bin/xmllint", {"--noout", "-"}, run.out);
    EXPECT_EQ(lint.exit_status, 0) << lint.err << run.out;
    // ... and what it reads is the text of the payload, a carriage return included.
    Document* read = nullptr;
    ASSERT_EQ(read_xml_document(run.out.data(), run.out.size(), &read), 0);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(reinterpret_cast<const Pay*>(read)->InvoiceID, ("A" + id).c_str());
    destroy_document(read);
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
