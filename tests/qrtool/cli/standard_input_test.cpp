#include "qrtool/cli/standard_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <regex>
#include <string>

#include "tests/support/child_process.h"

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

#ifndef __SANITIZE_ADDRESS__
// glibc's own allocation counter, preloaded into the real program: a 4 MB input (about 2 000
// pieces) must not cost a reallocation per piece. The sanitizers bring their own allocator,
// which the counter cannot see, so this case belongs to the plain build.
TEST(ReadStandardInput, LongInputGrowsTheBlockGeometrically) {
  const char* counter = "/lib/x86_64-linux-gnu/libmemusage.so";
  ASSERT_EQ(access(counter, R_OK), 0) << "glibc's libmemusage.so is required";
  setenv("LD_PRELOAD", counter, 1);
  const ChildResult r = run_child(bin_path("quorvexqr"), {"-i=base32hex", "--no_logo", "-f=/dev/null"},
                                  std::string(4 << 20, 'A'));
  unsetenv("LD_PRELOAD");
  EXPECT_EQ(r.exit_status, 11);  // far too long for a symbol, but read whole first
  std::smatch calls;
  ASSERT_TRUE(std::regex_search(r.err, calls, std::regex(R"(realloc\|(?:\x1b\[[0-9;]*m)*\s+(\d+))"))) << r.err;
  EXPECT_LT(std::stoi(calls[1]), 40) << "reallocations for 4 MB of standard input";
}
#endif

}  // namespace
