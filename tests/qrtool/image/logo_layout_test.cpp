#include "qrtool/image/logo_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(LogoFileName, NamesKindRotationVariationAndFrame) {
  EXPECT_EQ(logo_file_name(kLogoPay, kLogoLeft, kLogoGray, false), "pay-left-gray-no_frame.png");
  EXPECT_EQ(logo_file_name(kLogoItems, kLogoTop, kLogoDark, true), "items-top-dark.png");
  EXPECT_EQ(logo_file_name(kLogoInvoice, kLogoLeft, kLogoDark, true), "invoice-left-dark.png");
  EXPECT_EQ(logo_file_name(kLogoInvoice, kLogoRight, kLogoMedium, true), "invoice-right-medium.png");
  EXPECT_EQ(logo_file_name(kLogoItems, kLogoBottom, kLogoLight, false),
            "items-bottom-light-no_frame.png");
}

TEST(LogoFileName, NinetySixDistinctNames) {
  std::set<std::string> names;
  for (int k = 0; k < logo_kind_count; ++k)
    for (int r = 0; r < logo_rotation_count; ++r)
      for (int v = 0; v < logo_variation_count; ++v)
        for (bool frame : {true, false}) names.insert(logo_file_name(k, r, v, frame));
  EXPECT_EQ(names.size(), 96u);
}

struct LayoutCase {
  int w, h, rotation;
  bool frame;
  LogoLayout expected;
};

TEST(LogoLayout, FramesAndStrips) {
  const LayoutCase cases[] = {
      // frames keep the logo's size; the margin is 1.5 % of the side across the symbol
      {300, 400, kLogoBottom, true, {300, 400, 0, 0, 4.5, 4.5, 291}},
      {300, 400, kLogoTop, true, {300, 400, 0, 0, 4.5, 104.5, 291}},
      {400, 300, kLogoLeft, true, {400, 300, 0, 0, 104.5, 4.5, 291}},
      {400, 300, kLogoRight, true, {400, 300, 0, 0, 4.5, 4.5, 291}},
      // a margin that is no whole number still gives the smallest side that holds D - 2m
      {640, 800, kLogoBottom, true, {640, 800, 0, 0, 9.6, 9.6, 621}},
      // strips lie beside a symbol as long as the strip
      {300, 60, kLogoBottom, false, {300, 360, 0, 300, 0, 0, 300}},
      {300, 60, kLogoTop, false, {300, 360, 0, 0, 0, 60, 300}},
      {60, 300, kLogoLeft, false, {360, 300, 0, 0, 60, 0, 300}},
      {60, 300, kLogoRight, false, {360, 300, 300, 0, 0, 0, 300}},
  };
  for (const LayoutCase& c : cases) {
    const LogoLayout got = logo_layout(c.w, c.h, c.rotation, c.frame);
    const LogoLayout& e = c.expected;
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " rotation " << c.rotation
                                    << (c.frame ? " frame" : " strip"));
    EXPECT_EQ(got.width, e.width);
    EXPECT_EQ(got.height, e.height);
    EXPECT_DOUBLE_EQ(got.logo_x, e.logo_x);
    EXPECT_DOUBLE_EQ(got.logo_y, e.logo_y);
    EXPECT_DOUBLE_EQ(got.symbol_x, e.symbol_x);
    EXPECT_DOUBLE_EQ(got.symbol_y, e.symbol_y);
    EXPECT_EQ(got.symbol_side, e.symbol_side);
  }
}

}  // namespace
