// Symbols of every version and level, every mode and the texts the tool encodes, read back by
// ZXing: a wrong table entry, block split, mask or placement makes a symbol unreadable.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qrtool/qr/qr_symbol.h"
#include "qrtool/qr/segments.h"
#include "qrtool/qr/version_table.h"
#include "tests/qrtool/qr/decoders.h"

namespace {

struct Symbol {
  int size;
  std::vector<unsigned char> matrix;
};

Symbol encode(int level, int version, const std::string& text) {
  Symbol s{0, std::vector<unsigned char>(QR_MATRIX_BYTES)};
  s.size = qr_encode_symbol(level, version, text.data(), static_cast<int>(text.size()), s.matrix.data());
  return s;
}

void expect_round_trip(int level, int version, const std::string& text, int expected_size = 0) {
  const Symbol s = encode(level, version, text);
  ASSERT_GT(s.size, 0) << "level " << level << " length " << text.size();
  if (expected_size) {
    EXPECT_EQ(s.size, expected_size) << "level " << level << " length " << text.size();
  }
  EXPECT_EQ(zxing_decode_matrix(s.matrix.data(), s.size), text)
      << "level " << level << " version " << (s.size - 17) / 4 << " length " << text.size();
}

// Characters of one kind: how a text of length n is made, and the mode its bits are counted in.
struct Alphabet {
  const char* name;
  qr::Mode mode;
  std::string (*make)(int n, std::mt19937& rng);
};

std::string pick(const std::string& chars, int n, std::mt19937& rng) {
  std::string s;
  for (int i = 0; i < n; ++i) s += chars[rng() % chars.size()];
  return s;
}

const std::string kDigits = "0123456789";
const std::string kAlphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
const std::string kBase32hex = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

// Shift JIS kanji of both lead-byte ranges (JIS X 0208 level 1 and 2).
std::string kanji(int n, std::mt19937& rng) {
  std::string s;
  for (int i = 0; i < n / 2; ++i) {
    const int lead = (rng() % 2) ? 0x88 + rng() % 0x17 : 0xE0 + rng() % 0x0A;
    int trail = 0x40 + rng() % 0xBD;
    if (trail == 0x7F) ++trail;
    s += static_cast<char>(lead);
    s += static_cast<char>(trail);
  }
  return s;
}

std::string binary(int n, std::mt19937& rng) {
  // Lead bytes of kanji are left out so that the text stays one byte segment.
  std::string s;
  while (static_cast<int>(s.size()) < n) {
    const unsigned char c = static_cast<unsigned char>(rng());
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEB)) continue;
    if (kAlphanumeric.find(static_cast<char>(c)) != std::string::npos) continue;
    s += static_cast<char>(c);
  }
  return s;
}

const Alphabet kAlphabets[] = {
    {"numeric", qr::kModeNumeric, [](int n, std::mt19937& r) { return pick(kDigits, n, r); }},
    {"alphanumeric", qr::kModeAlphanumeric,
     [](int n, std::mt19937& r) {
       std::string s = pick(kAlphanumeric, n, r);
       s[0] = 'A';  // never all digits
       return s;
     }},
    {"byte", qr::kModeByte, binary},
    {"kanji", qr::kModeKanji, kanji},
};

// The longest text of one mode that fits the version at the level.
int capacity(qr::Mode mode, int version, int level) {
  const int bits = 8 * qr::version_info(version).data_codewords[level];
  const int group = qr::version_group(version);
  const int step = mode == qr::kModeKanji ? 2 : 1;
  int n = step;
  while (qr::segment_cost(mode, n + step, group) <= bits) n += step;
  return n;
}

TEST(QrRoundTrip, EveryVersionAndLevelFilledToCapacityInEachMode) {
  std::mt19937 rng(1);
  for (int version = 1; version <= qr::kMaxVersion; ++version) {
    for (int level = 0; level < qr::kLevelCount; ++level) {
      // One mode per symbol, rotating, so every version sees every mode over the levels.
      const Alphabet& a = kAlphabets[(version + level) % 4];
      const int n = capacity(a.mode, version, level);
      SCOPED_TRACE(a.name);
      expect_round_trip(level, 0, a.make(n, rng), qr::symbol_size(version));
      // One character more needs the next version (or fits none after version 40).
      const std::string longer = a.make(n + (a.mode == qr::kModeKanji ? 2 : 1), rng);
      const Symbol next = encode(level, 0, longer);
      EXPECT_EQ(next.size, version < qr::kMaxVersion ? qr::symbol_size(version + 1) : -1)
          << a.name << " version " << version << " level " << level;
    }
  }
}

TEST(QrRoundTrip, Base32hexTextsOfEveryLengthUpToFourHundred) {
  std::mt19937 rng(2);
  for (int n = 1; n <= 400; ++n) expect_round_trip(0, 0, pick(kBase32hex, n, rng));
}

TEST(QrRoundTrip, Base32hexTextsUpToTheLargestThatFitsVersion40L) {
  std::mt19937 rng(3);
  const int largest = capacity(qr::kModeAlphanumeric, 40, 0);
  ASSERT_EQ(largest, 4296);
  for (int n = 401; n < largest; n += 97) expect_round_trip(0, 0, pick(kBase32hex, n, rng));
  expect_round_trip(0, 0, pick(kBase32hex, largest, rng), 177);
  EXPECT_EQ(encode(0, 0, pick(kBase32hex, largest + 1, rng)).size, -1);
  // The tool hands over the text with the line feed that ended standard input.
  expect_round_trip(0, 0, pick(kBase32hex, 300, rng) + "\n");
}

TEST(QrRoundTrip, MixedTextsAcrossTheMergingPasses) {
  std::mt19937 rng(4);
  const std::vector<std::string> texts = {
      "AB12", "ABC123456789", "a1b", "1234abc", "HELLO 12345678901234567890 world",
      "0123456789ABCDEFGHIJ0123456789abcdefghij0123456789",
      "Zaplatte 123,45 EUR na SK3112000000198742637541 do 2024-05-01",
      std::string("x").append(pick(kDigits, 40, rng)).append("y").append(pick(kAlphanumeric, 30, rng)).append("z"),
      kanji(20, rng) + pick(kDigits, 15, rng) + kanji(6, rng) + "abc" + pick(kAlphanumeric, 9, rng),
      std::string("\x93\xfa\x96\x7b", 4) + "123" + std::string("\x9f\xfd", 2) + "\xeb\xc0" + "ok",
  };
  for (int level = 0; level < qr::kLevelCount; ++level) {
    for (const std::string& t : texts) expect_round_trip(level, 0, t);
  }
  // Random mixtures of every class, short runs so that the passes see many neighbours.
  const std::string pool = kDigits + kAlphanumeric + "abcxyz\x01\xff";
  for (int k = 0; k < 60; ++k) {
    std::string t;
    const int runs = 1 + static_cast<int>(rng() % 40);
    for (int r = 0; r < runs; ++r) {
      const int len = 1 + static_cast<int>(rng() % 12);
      switch (rng() % 4) {
        case 0: t += pick(kDigits, len, rng); break;
        case 1: t += pick(kAlphanumeric, len, rng); break;
        case 2: t += pick(pool, len, rng); break;
        case 3: t += kanji(2 * len, rng); break;
      }
    }
    expect_round_trip(static_cast<int>(k % 4), 0, t);
  }
}

TEST(QrRoundTrip, AlternatingClassesFillVersion40WithoutOverrun) {
  // Thousands of one-character runs before merging: more runs than data codewords.
  std::string digits_letters, letters_digits;
  for (int i = 0; i < 2100; ++i) digits_letters += (i % 2) ? "A" : "1";
  for (int i = 0; i < 1476; ++i) letters_digits += "a1";
  expect_round_trip(0, 0, digits_letters);
  expect_round_trip(0, 0, letters_digits, 177);
  EXPECT_EQ(encode(0, 0, letters_digits + "a1").size, -1);
}

}  // namespace
