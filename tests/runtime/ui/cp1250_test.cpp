#include "runtime/ui/cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <QString>
#include <stdexcept>

#include "runtime/ui/qt_text.h"

using namespace zarn;

// glibc's converter is the reference: every assigned byte must decode as it does.
TEST(Cp1250, MatchesTheSystemConverterForEveryAssignedByte) {
  iconv_t cd = iconv_open("UTF-32LE", "CP1250");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int compared = 0;
  for (int b = 0; b < 256; ++b) {
    if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98) continue;
    char in[1] = {static_cast<char>(b)};
    unsigned char out[8] = {};
    char* pin = in;
    char* pout = reinterpret_cast<char*>(out);
    size_t nin = 1, nout = sizeof out;
    ASSERT_NE(iconv(cd, &pin, &nin, &pout, &nout), static_cast<size_t>(-1)) << "byte " << b;
    const char32_t expected = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    EXPECT_EQ(text::cp1250_to_unicode(static_cast<unsigned char>(b)), expected) << "byte " << b;
    EXPECT_EQ(text::unicode_to_cp1250(expected), b) << "byte " << b;
    ++compared;
  }
  iconv_close(cd);
  EXPECT_EQ(compared, 251);
}

TEST(Cp1250, EveryByteSurvivesTheTripThroughQString) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(ui::to1250(ui::qs(all)), all);
  EXPECT_EQ(text::utf8_to_cp1250(ui::qs(all).toStdString()), all);
}

TEST(Cp1250, SlovakLettersAndRejects) {
  EXPECT_EQ(text::utf8_to_cp1250("Áno ďalej ľúbezný ŽĽŤ"),
            "\xC1no \xEF" "alej \xBE\xFA" "bezn\xFD \x8E\xBC\x8D");
  EXPECT_THROW(text::utf8_to_cp1250("\xE2\x82"), std::invalid_argument);   // cut off
  EXPECT_THROW(text::utf8_to_cp1250("\xC3\x28"), std::invalid_argument);   // bad continuation
  EXPECT_THROW(text::utf8_to_cp1250("\xE4\xB8\xAD"), std::invalid_argument);  // not in the code page
  EXPECT_EQ(ui::to1250(QString::fromUtf8("a\xE4\xB8\xAD" "b")), "a?b");
}
