#include "qrtool/cli/standard_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string read_all(const std::string& input) {
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  char* text = nullptr;
  size_t length = 0;
  EXPECT_EQ(read_standard_input(in, &text, &length), 0);
  std::fclose(in);
  std::string kept(text, length);
  EXPECT_EQ(text[length], '\0');
  std::free(text);
  return kept;
}

struct Case {
  std::string input;
  std::string kept;
};

TEST(ReadStandardInput, EndOfTransmissionRule) {
  const std::string a2047(2047, 'a');
  const Case cases[] = {
      {"", ""},
      {"VS==\n", "VS==\n"},
      {"abc\x04" "def", "abc"},
      {"a\x04" "b\x04" "c\nnext line", "a\x04" "b"},  // the last 4 of its piece counts
      {"one\ntwo\x04" "rest\nmore\x04", "one\ntwo"},   // reading stops at the first such piece
      {"\x04", ""},
      // a 2047-character piece, then the 4 in the second piece of the same line
      {a2047 + "bb\x04" "cc" + "\n", a2047 + "bb"},
      // a 4 inside the first piece of a long line cuts before the rest of the line
      {std::string(10, 'x') + "\x04" + std::string(3000, 'y'), std::string(10, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(read_all(c.input), c.kept) << c.input.substr(0, 40);
}

TEST(ReadStandardInput, LongInputIsKeptWhole) {
  std::string input;
  for (int i = 0; i < 3000; ++i) input += "line " + std::to_string(i) + "\n";
  input += std::string(9000, 'z');
  EXPECT_EQ(read_all(input), input);
}

}  // namespace
