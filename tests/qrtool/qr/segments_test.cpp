// Classification and merging: which segments a text becomes, and the bits they cost.
#include "qrtool/qr/segments.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Segments = std::vector<std::pair<char, int>>;  // mode letter N/A/B/K and length in bytes

struct Encoding {
  Segments segments;
  int bits;
};

Encoding encode(const std::string& text, int group = 0) {
  auto segments = std::make_unique<qr::SegmentList>();
  auto bits = std::make_unique<qr::BitStream>();
  qr::encode_segments(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), group,
                      segments.get(), bits.get());
  Encoding e{{}, bits->bit_count};
  for (int16_t i = segments->head; i != qr::kNoSegment; i = segments->next[i]) {
    e.segments.emplace_back("NABK"[segments->mode[i]], segments->length[i]);
  }
  EXPECT_EQ(static_cast<int>(e.segments.size()), segments->count);
  return e;
}

struct Case {
  std::string text;
  Segments segments;
  int bits;  // in versions 1-9
};

TEST(Segments, ClassificationAndMergingOfTypicalTexts) {
  const Case cases[] = {
      {"HELLO WORLD", {{'A', 11}}, 74},
      {"AB12", {{'A', 4}}, 35},                        // not A2 + N2 at 45 bits
      {"ABC123456789", {{'A', 3}, {'N', 9}}, 74},      // one A12 would cost 79
      {"a1b", {{'B', 3}}, 36},
      {"1234abc", {{'N', 4}, {'B', 3}}, 64},
      {"01234567", {{'N', 8}}, 41},
      {"hello", {{'B', 5}}, 52},
      {"\x93\xfa\x96\x7b", {{'K', 4}}, 38},            // two kanji
      {"\x9f\xfc\xeb\xbf", {{'K', 4}}, 38},            // the last pair of each lead range
      {"\x9f\xfd", {{'B', 2}}, 28},                    // past the first range: two bytes
      {"\xeb\xc0", {{'B', 2}}, 28},
      {"\x81\x3f", {{'B', 2}}, 28},                    // trail byte below 0x40
      {"\x81", {{'B', 1}}, 20},                        // a lead byte at the end stands alone
      {"\x81\x40" "12345678901234567890", {{'K', 2}, {'N', 20}}, 25 + 81},
      // The joined pair A5 would cost 41, but its letter goes into the byte segment in front
      // (or, mirrored, behind): B2 + N4 is 56 bits against B1 + A5 at 61.
      {"aA1234", {{'B', 2}, {'N', 4}}, 56},
      {"1234Aa", {{'N', 4}, {'B', 2}}, 56},
      // Both neighbours are bytes: the front candidate wins the first pass, then the second
      // pass joins B2 N4 B1 into one byte segment.
      {"aA1234b", {{'B', 7}}, 68},
      // B1 N3 stays (44 = 44), N3 K2 goes into the byte segment before it.
      {"a123\x93\xfa", {{'B', 6}}, 60},
  };
  for (const Case& c : cases) {
    const Encoding e = encode(c.text);
    EXPECT_EQ(e.segments, c.segments) << c.text;
    EXPECT_EQ(e.bits, c.bits) << c.text;
  }
}

TEST(Segments, CountFieldsWidenWithTheVersionGroup) {
  EXPECT_EQ(encode("HELLO WORLD", 1).bits, 76);
  EXPECT_EQ(encode("HELLO WORLD", 2).bits, 78);
  EXPECT_EQ(encode("hello", 1).bits, 60);
  EXPECT_EQ(encode("01234567", 2).bits, 45);
  EXPECT_EQ(encode("\x93\xfa", 2).bits, 29);
}

TEST(Segments, BitStreamOfTheWorkedExample) {
  auto segments = std::make_unique<qr::SegmentList>();
  auto bits = std::make_unique<qr::BitStream>();
  const std::string text = "01234567";
  qr::encode_segments(reinterpret_cast<const uint8_t*>(text.data()), 8, 0, segments.get(), bits.get());
  // 0001 0000001000 0000001100 0101011001 1000011
  const std::vector<int> expected = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80};
  EXPECT_EQ(std::vector<int>(bits->bytes, bits->bytes + 6), expected);
}

TEST(Segments, AlternatingClassesNeverOverrunTheList) {
  std::string a1, digit_letter;
  for (int i = 0; i < 3500; ++i) a1 += "a1";
  for (int i = 0; i < 3544; ++i) digit_letter += "1A";
  const Encoding bytes = encode(a1, 2);
  EXPECT_EQ(bytes.segments, (Segments{{'B', 7000}}));
  const Encoding mixed = encode(digit_letter, 2);
  EXPECT_EQ(mixed.segments, (Segments{{'A', 7088}}));
  // Too long for version 40-L: the stream is marked overflowed instead of running past it.
  EXPECT_EQ(bytes.bits, -1);
}

}  // namespace
