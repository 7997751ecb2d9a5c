#include "qrtool/base/error_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string take_line() {
  char* line = error_line();
  std::string text = line;
  std::free(line);
  return text;
}

struct LineCase {
  int code;
  const char* message;
  const char* detail;
  const char* line;
};

class ErrorLine : public testing::TestWithParam<LineCase> {};

TEST_P(ErrorLine, IsPrefixMessageSeparatorDetail) {
  const LineCase& c = GetParam();
  EXPECT_EQ(set_error(c.code, c.message, c.detail), c.code);
  EXPECT_EQ(take_line(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorLine,
    testing::Values(
        LineCase{4, "CurrencyCode", " is invalid currency code. ",
                 "ERROR_INVALID_VALUE: CurrencyCode is invalid currency code. "},
        LineCase{9, "Day", "Invalid integer format.", "ERROR_XML: Day Invalid integer format."},
        LineCase{3, "Compression error. ", "", "ERROR_COMPRESSION: Compression error.  "},
        LineCase{-1, "Illegal value for: ", "-v", "ERROR_ILLEGAL_ARGUMENT: Illegal value for:  -v"},
        LineCase{-3, "Not enough memory. ", "", "ERROR_IO: Not enough memory.  "},
        LineCase{-2, "XML cannot be NULL.", "", "ERROR_NULL_POINTER: XML cannot be NULL. "},
        LineCase{1, "Invalid base32hex string. ", "", "ERROR_BASE32HEX: Invalid base32hex string.  "},
        LineCase{8, "Header not found. ", "", "ERROR_UNKNOWN_DOCUMENT: Header not found.  "},
        LineCase{10, "Cannot find logo file. ", "", "ERROR_MISSING_LOGO: Cannot find logo file.  "},
        LineCase{11, ": text too long", "", "ERROR_QR: text too long "},
        LineCase{7, "Sequence limit exceeded.", "", "ERROR_SEQUENCE_LIMIT_EXCEEDED: Sequence limit exceeded. "},
        LineCase{42, "Something", "went wrong", "QUORVEX_ERROR_UNKNOWNSomething went wrong"},
        LineCase{-4, "Below", "", "QUORVEX_ERROR_UNKNOWNBelow "},
        LineCase{12, "No QR code found in the picture. ", "", "ERROR_NO_QR_CODE: No QR code found in the picture.  "},
        LineCase{14, "Cannot open picture file. ", "", "ERROR_PICTURE_FILE: Cannot open picture file.  "},
        LineCase{15, "The payload holds a character that XML cannot hold:", "NUL in field 3.",
                 "ERROR_PAYLOAD_CHARACTER: The payload holds a character that XML cannot hold: NUL in field 3."},
        LineCase{16, "Above", " x", "QUORVEX_ERROR_UNKNOWNAbove x"}));

TEST(ErrorState, SetErrorMessageClearsDetail) {
  set_error(4, "Amount", " too long. ");
  EXPECT_EQ(set_error_message(3, "Decompression error. "), 3);
  EXPECT_STREQ(error_state().detail, "");
  EXPECT_EQ(take_line(), "ERROR_COMPRESSION: Decompression error.  ");
}

TEST(ErrorState, OwnedDetailIsReleasedAfterTheFirstLine) {
  char* messages = strdup("noname.xml:1: parser error : Document is empty\n");
  set_error_owned_detail(9, "Getting root element error\n", messages);
  EXPECT_EQ(take_line(),
            "ERROR_XML: Getting root element error\n noname.xml:1: parser error : Document is empty\n");
  EXPECT_EQ(error_state().owned_detail, nullptr);
  EXPECT_EQ(take_line(), "ERROR_XML: Getting root element error\n ");
}

TEST(ErrorState, NewErrorReleasesAnOwnedDetail) {
  set_error_owned_detail(9, "Getting root element error\n", strdup("x"));
  set_error_message(1, "Base32hex mapping error. ");
  EXPECT_EQ(error_state().owned_detail, nullptr);
  EXPECT_EQ(take_line(), "ERROR_BASE32HEX: Base32hex mapping error.  ");
}

}  // namespace
