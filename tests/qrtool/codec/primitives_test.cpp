// Known answers for the frame's primitives, checked against zlib and liblzma where they apply.
#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "qrtool/base/error_state.h"
#include "qrtool/codec/base32hex.h"
#include "qrtool/codec/compression.h"
#include "qrtool/codec/crc32.h"
#include "qrtool/codec/header.h"
#include "tests/qrtool/codec/lzma_oracle.h"

namespace {

std::vector<unsigned char> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

std::string encoded(const std::vector<unsigned char>& bytes) {
  char* text = nullptr;
  size_t length = 0;
  EXPECT_EQ(base32hex_encode(bytes.data(), bytes.size(), &text, &length), 0);
  std::string result(text, length);
  EXPECT_EQ(text[length], '\0');
  std::free(text);
  return result;
}

struct Decoded {
  int status;
  std::vector<unsigned char> bytes;
};

Decoded decoded(const std::string& text) {
  unsigned char* bytes = nullptr;
  size_t length = 0;
  Decoded result{base32hex_decode(text.data(), text.size(), &bytes, &length), {}};
  if (result.status == 0) {
    result.bytes.assign(bytes, bytes + length);
    std::free(bytes);
  }
  return result;
}

std::vector<unsigned char> random_bytes(std::mt19937& rng, size_t n) {
  std::vector<unsigned char> bytes(n);
  for (auto& b : bytes) b = static_cast<unsigned char>(rng());
  return bytes;
}

}  // namespace

TEST(Crc32, TableIsTheReflectedPolynomialBitByBit) {
  const uint32_t* table = crc32_table();
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    ASSERT_EQ(table[n], c) << "entry " << n;
  }
}

TEST(Crc32, KnownAnswersAndZlibAgree) {
  EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32("", 0), 0u);
  std::mt19937 rng(7);
  for (size_t n : {1u, 3u, 64u, 555u, 4096u}) {
    const auto bytes = random_bytes(rng, n);
    // Unaligned start as well: the table walk must not care where the bytes begin.
    for (size_t skip : {0u, 1u}) {
      const uint32_t ours = crc32(bytes.data() + skip, n - skip);
      const uLong theirs = ::crc32(0L, bytes.data() + skip, static_cast<uInt>(n - skip));
      ASSERT_EQ(ours, theirs) << n << " bytes from " << skip;
    }
  }
}

TEST(Base32hex, KnownVectors) {
  struct Case {
    std::vector<unsigned char> bytes;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{0x00, 0x00}, "0000"},
      {{0xFF}, "VS"},
      {{0x00, 0x44, 0x32, 0x14, 0xC7}, "01234567"},
      // RFC 4648 section 10 test vectors, without their padding.
      {bytes_of("f"), "CO"},
      {bytes_of("fo"), "CPNG"},
      {bytes_of("foo"), "CPNMU"},
      {bytes_of("foob"), "CPNMUOG"},
      {bytes_of("fooba"), "CPNMUOJ1"},
      {bytes_of("foobar"), "CPNMUOJ1E8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encoded(c.bytes), c.text);
    const Decoded back = decoded(c.text);
    EXPECT_EQ(back.status, 0) << c.text;
    EXPECT_EQ(back.bytes, c.bytes) << c.text;
  }
}

TEST(Base32hex, DecodingAcceptsTrailingPaddingOnly) {
  EXPECT_EQ(decoded("VS==").bytes, std::vector<unsigned char>{0xFF});
  EXPECT_EQ(decoded("CPNMU===").bytes, bytes_of("foo"));
  for (const char* bad : {"V=S", "vs", "01234567W", "0123 456", "=0"}) {
    EXPECT_EQ(decoded(bad).status, ERROR_BASE32HEX) << bad;
    EXPECT_STREQ(error_state().message, "Invalid base32hex string. ");
  }
  unsigned char* out = nullptr;
  EXPECT_EQ(base32hex_decode(nullptr, 0, &out, nullptr), ERROR_BASE32HEX);
  EXPECT_STREQ(error_state().message, "Base32hex cannot be NULL. ");
  // An embedded zero byte is outside the alphabet like any other.
  EXPECT_EQ(decoded(std::string("00\0" "0", 4)).status, ERROR_BASE32HEX);
}

TEST(Base32hex, RandomBytesRoundTrip) {
  std::mt19937 rng(11);
  for (size_t n = 0; n < 40; ++n) {
    const auto bytes = random_bytes(rng, n);
    const std::string text = encoded(bytes);
    ASSERT_EQ(text.size(), (8 * n + 4) / 5);
    ASSERT_EQ(decoded(text).bytes, bytes) << n;
  }
}

TEST(ReadHeader, Cases) {
  struct Case {
    const char* text;
    int status;
    uint16_t header;
    const char* message;
  };
  const Case cases[] = {
      {"0000", 0, 0x0000, nullptr},
      {"20000000", 0, 0x0010, nullptr},        // Invoice, document type 0
      {"20G00000", 0, 0x2010, nullptr},        // Invoice, document type 2 (credit note)
      {"40000000", 0, 0x0020, nullptr},        // InvoiceItems
      {"000", ERROR_UNKNOWN_DOCUMENT, 0, "Header not found. "},
      {"====", ERROR_UNKNOWN_DOCUMENT, 0, "Header not found. "},
      {"abcd", ERROR_BASE32HEX, 0, "Invalid base32hex string. "},
  };
  for (const Case& c : cases) {
    uint16_t header = 0xBEEF;
    EXPECT_EQ(read_header(c.text, std::strlen(c.text), &header), c.status) << c.text;
    if (c.status == 0) {
      EXPECT_EQ(header, c.header) << c.text;
    } else {
      EXPECT_STREQ(error_state().message, c.message) << c.text;
    }
  }
  EXPECT_EQ(read_header(nullptr, 4, nullptr), ERROR_NULL_POINTER);
  EXPECT_STREQ(error_state().message, "Base32hex cannot be NULL. ");
  EXPECT_EQ(header_quorvex_type(0x2010), 1);
  EXPECT_EQ(header_document_type(0x2010), 2);
}

TEST(Compression, StreamsDecodeWithLiblzmaAndBack) {
  std::mt19937 rng(3);
  std::vector<std::vector<unsigned char>> payloads = {
      bytes_of("\x01\x02\x03\x04" "A1\t1\t1\t12.5\tEUR\t\t123\t\t\t\t\t1\tSK3112000000198742637541\t\t0\t0"),
      std::vector<unsigned char>(554, 'x'),
      random_bytes(rng, 554),  // incompressible: the bound must still hold
      random_bytes(rng, 4),
  };
  for (const auto& payload : payloads) {
    const size_t text_length = payload.size() - 4;
    std::vector<unsigned char> tail(frame_bound(text_length));
    size_t capacity = tail.size();
    ASSERT_EQ(compress_payload(payload.data(), payload.size(), tail.data(), &capacity), 0);
    ASSERT_LE(capacity, tail.size());
    EXPECT_EQ(tail[0] | (tail[1] << 8), static_cast<int>(payload.size()));

    EXPECT_EQ(liblzma_raw_decode(tail.data() + 2, capacity - 2, payload.size()), payload);

    unsigned char* back = nullptr;
    size_t back_length = 0;
    ASSERT_EQ(decompress_payload(tail.data(), capacity, &back, &back_length), 0);
    EXPECT_EQ(std::vector<unsigned char>(back, back + back_length), payload);
    std::free(back);
  }
}

TEST(Compression, Failures) {
  std::mt19937 rng(5);
  const std::vector<unsigned char> payload = random_bytes(rng, 100);
  std::vector<unsigned char> tail(frame_bound(96));
  size_t capacity = 50;  // no room for incompressible bytes
  EXPECT_EQ(compress_payload(payload.data(), payload.size(), tail.data(), &capacity), ERROR_COMPRESSION);
  EXPECT_STREQ(error_state().message, "Compression error. ");
  // A length field holds at most 65535: a larger payload would be cut short silently.
  const std::vector<unsigned char> huge(0x10000, 'q');
  std::vector<unsigned char> room(frame_bound(huge.size()));
  capacity = room.size();
  EXPECT_EQ(compress_payload(huge.data(), huge.size(), room.data(), &capacity), ERROR_COMPRESSION);

  capacity = tail.size();
  ASSERT_EQ(compress_payload(payload.data(), payload.size(), tail.data(), &capacity), 0);
  unsigned char* out = nullptr;
  EXPECT_EQ(decompress_payload(tail.data(), 1, &out, nullptr), ERROR_COMPRESSION);
  EXPECT_STREQ(error_state().message, "Invalid compressed data. ");
  // The stream cut short: the length field promises more than it holds.
  EXPECT_EQ(decompress_payload(tail.data(), 6, &out, nullptr), ERROR_BAD_FORMAT);
  EXPECT_STREQ(error_state().message, "Payload length does not match the frame. ");
  // A first range-coder byte other than zero is never written by an encoder.
  std::vector<unsigned char> damaged(tail.begin(), tail.begin() + capacity);
  damaged[2] = 0x80;
  EXPECT_EQ(decompress_payload(damaged.data(), damaged.size(), &out, nullptr), ERROR_COMPRESSION);
  EXPECT_STREQ(error_state().message, "Decompression error. ");
}
