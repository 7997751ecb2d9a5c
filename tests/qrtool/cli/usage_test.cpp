// The program run as a user runs it: usage text, option errors, exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

const std::string kQuorvexqr = bin_path("quorvexqr");

// Typed from the tool's documented usage text, row by row.
const char* const kUsage =
    "Quorvex QR code encoder tool. Version: 1.0.10\n"
    "\nReads standard input and writes result to file. \n"
    "\nIf any error occur, a single line will be written to standard error output. \n"
    "\nUsage win32: quorvexqr.exe [optoins] -f=qrImage.png\n"
    "\nUsage linux: ./quorvexqr [optoins] -f=qrImage.png\n"
    "\n-f=<filename> (default=qrImage.png)\n"
    "\tSpecifies the filename, where the output QR image will be written. The file will be "
    "overwritten if it already exists, otherwise it will be created. \n"
    "\n-i=[xml, base32hex] (default=xml)\n"
    "\tSpecifies what type of data should be read from standard input. \n"
    "\n-l=<path> (default=./logo/)\n"
    "\tSpecifies the path to a directory containing quorvex logo images. The path must end with a "
    "directory separator character ('/' or '\\'). \n"
    "\n-r=[bottom, top, left, right] (default=bottom)\n\t"
    "Specifies quorvex logo rotation. Meaning the placement of the quorvex logo around QR code. \n"
    "\n-v=[dark, medium, light, gray] (default=dark)\n"
    "\tSpecifies quorvex logo color variation. \n"
    "\n--no_frame\n"
    "\tUses quorvex logo without frame around QR code. \n"
    "\n--no_logo\n"
    "\tCreates only the QR code image without a quorvex logo. \n"
    "\n-s=<integer> (default=0)\n"
    "\tSets the output QR code image size (in pixels). If the value is zero, the output image size "
    "will be the number of QR modules (squares). \n";

// Far more than a pipe holds, so that a child which never reads cannot have taken it all.
const std::string kLargeInput(4 << 20, 'A');

TEST(Usage, NoArgumentWritesUsageAndLeavesStandardInputUntouched) {
  ChildResult r = run_child(kQuorvexqr, {}, kLargeInput);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, kUsage);
  EXPECT_EQ(r.err, "");
  EXPECT_LT(r.input_written, kLargeInput.size());
}

struct IllegalCase {
  std::vector<std::string> args;
  const char* listed_name;
};

class IllegalValue : public testing::TestWithParam<IllegalCase> {};

TEST_P(IllegalValue, EndsAtOnceWithTheListedOptionName) {
  ChildResult r = run_child(kQuorvexqr, GetParam().args, kLargeInput);
  EXPECT_EQ(r.exit_status, 255);
  EXPECT_EQ(r.err, std::string("ERROR_ILLEGAL_ARGUMENT: Illegal value for:  ") +
                       GetParam().listed_name + "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_LT(r.input_written, kLargeInput.size());
}

INSTANTIATE_TEST_SUITE_P(
    Options, IllegalValue,
    testing::Values(IllegalCase{{"-v=black"}, "-v"}, IllegalCase{{"-V=black"}, "-v"},
                    IllegalCase{{"-v"}, "-v"}, IllegalCase{{"-r=middle"}, "-r"},
                    IllegalCase{{"-R=Bottomx"}, "-r"}, IllegalCase{{"-i=json"}, "-i"},
                    IllegalCase{{"-I=JSON"}, "-i"}, IllegalCase{{"-i=xml", "-i=xml="}, "-i"},
                    // a good value never rescues a bad one before it
                    IllegalCase{{"-v=nope", "-v=dark"}, "-v"}));

TEST(Usage, AnyArgumentSuppressesTheUsageText) {
  ChildResult r = run_child(kQuorvexqr, {"-x"}, "");
  EXPECT_EQ(r.out.find("Quorvex QR code encoder tool"), std::string::npos);
  EXPECT_NE(r.exit_status, 0);  // the empty XML input is rejected
  EXPECT_EQ(r.err.find("ERROR_ILLEGAL_ARGUMENT"), std::string::npos);
}

TEST(Usage, ProgramNameIsExaminedLikeAnyArgument) {
  ChildResult r = run_child(kQuorvexqr, {"--no_logo"}, "", "", "-v=plaid");
  EXPECT_EQ(r.exit_status, 255);
  EXPECT_EQ(r.err, "ERROR_ILLEGAL_ARGUMENT: Illegal value for:  -v\n");
}

}  // namespace
