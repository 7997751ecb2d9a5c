#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "qrtool/codec/field_sequence.h"
#include "qrtool/document/decimal_text.h"

namespace {

std::string joined(const FieldSequence& sequence) {
  std::string text(sequence_joined_length(sequence) + 1, '#');
  sequence_join(sequence, text.data());
  EXPECT_EQ(text.back(), '\0');
  text.pop_back();
  return text;
}

}  // namespace

TEST(DecimalText, Forms) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {12.5, "12.5"},          {100, "100"},          {0, "0"},
      {0.123456789, "0.12345679"}, {0.000000001, "0"}, {-3.25, "-3.25"},
      {0.1, "0.1"},            {1e21, "1000000000000000000000"},
      {0.000000005, "0.00000001"},  // correctly rounded from the double, which lies above 5e-9
  };
  for (const Case& c : cases) EXPECT_EQ(decimal_text(c.value), c.text) << c.value;
  // Every integer digit of a large magnitude is kept.
  EXPECT_EQ(decimal_text(1e300).size(), 301u);
}

TEST(FieldSequence, JoinTabsAndLength) {
  FieldSequence sequence;
  EXPECT_EQ(sequence_joined_length(sequence), 0u);
  EXPECT_EQ(joined(sequence), "");
  sequence_append(&sequence, "A\tB\t");
  sequence_append(&sequence, nullptr);
  sequence_append(&sequence, "");
  sequence_append(&sequence, "x");
  EXPECT_EQ(sequence.fields[0], "A B ");
  EXPECT_EQ(sequence_joined_length(sequence), 4u + 0 + 0 + 1 + 3);
  EXPECT_EQ(joined(sequence), "A B \t\t\tx");
}

TEST(FieldSequence, ParseAndRead) {
  struct Case {
    std::string text;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"A1\t", {"A1", ""}},
      {"A1", {"A1"}},
      {"", {""}},
      {"\t\tz", {"", "", "z"}},
  };
  for (const Case& c : cases) {
    FieldSequence sequence;
    sequence.position = 5;
    parse_sequence(c.text.data(), c.text.size(), 0x2010, &sequence);
    EXPECT_EQ(sequence.header, 0x2010);
    EXPECT_EQ(sequence.fields, c.fields) << c.text;
    EXPECT_EQ(sequence.position, 0u);
    EXPECT_EQ(joined(sequence), c.text);
  }
  FieldSequence sequence;
  parse_sequence("A1\t\tB", 5, 0, &sequence);
  EXPECT_STREQ(sequence_next(&sequence), "A1");
  EXPECT_EQ(sequence_next(&sequence), nullptr);  // empty field: absent, and read past
  EXPECT_STREQ(sequence_next(&sequence), "B");
  EXPECT_EQ(sequence_next(&sequence), nullptr);  // used up
  EXPECT_EQ(sequence.position, 3u);
}

TEST(FieldSequence, LimitIsPerThreadWithDefault) {
  EXPECT_EQ(sequence_limit(), 550);
  set_sequence_limit(20);
  int other = 0;
  std::thread([&] { other = sequence_limit(); }).join();
  EXPECT_EQ(other, 550);
  EXPECT_EQ(sequence_limit(), 20);
  set_sequence_limit(550);
}
