#include "qrtool/cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Options parse(std::vector<std::string> args) {
  args.insert(args.begin(), "quorvexqr");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  Options options;
  EXPECT_EQ(parse_options(static_cast<int>(argv.size()), argv.data(), &options), 0);
  return options;
}

TEST(Options, DefaultsWhenNothingMatches) {
  const Options o = parse({"-x", "hello", "--no_logox"});
  EXPECT_EQ(o.file_name, "qrImage.png");
  EXPECT_EQ(o.input_type, kInputXml);
  EXPECT_EQ(o.logo_dir, "./logo/");
  EXPECT_EQ(o.rotation, 0);
  EXPECT_EQ(o.variation, 0);
  EXPECT_TRUE(o.frame);
  EXPECT_TRUE(o.logo);
  EXPECT_EQ(o.size, 0);
}

TEST(Options, NamesAndValuesIgnoreCase) {
  EXPECT_EQ(parse({"-F=out.png"}).file_name, "out.png");
  EXPECT_EQ(parse({"-f=out.png"}).file_name, "out.png");
  EXPECT_EQ(parse({"-v=DARK"}).variation, 0);
  EXPECT_EQ(parse({"-V=Gray"}).variation, 3);
  EXPECT_EQ(parse({"-r=RIGHT"}).rotation, 3);
  EXPECT_EQ(parse({"-I=Base32Hex"}).input_type, kInputBase32hex);
  EXPECT_FALSE(parse({"--NO_FRAME"}).frame);
  EXPECT_FALSE(parse({"--No_Logo=whatever"}).logo);
}

TEST(Options, SplitsAtTheFirstEqualsSign) {
  EXPECT_EQ(parse({"-f=a=b.png"}).file_name, "a=b.png");
  EXPECT_EQ(parse({"-f"}).file_name, "");
  EXPECT_EQ(parse({"-l=/srv/logo/"}).logo_dir, "/srv/logo/");
}

TEST(Options, SizeIsConvertedAsAtoiDoes) {
  struct { const char* arg; int size; } cases[] = {
      {"-s=abc", 0}, {"-s=300", 300}, {"-s=  42px", 42}, {"-s=-7", -7}, {"-s=+9", 9}, {"-s", 0}};
  for (const auto& c : cases) EXPECT_EQ(parse({c.arg}).size, c.size) << c.arg;
}

TEST(Options, LaterOccurrenceOverrides) {
  const Options o = parse({"-r=left", "-f=a.png", "-r=top", "-f=b.png", "-s=5", "-s=x"});
  EXPECT_EQ(o.rotation, 1);
  EXPECT_EQ(o.file_name, "b.png");
  EXPECT_EQ(o.size, 0);
}

}  // namespace
