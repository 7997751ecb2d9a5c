// Pictures as the finder sees them: ImageMagick writes the same blocks of colour in the PNG and
// JPEG forms that scanners and cameras produce, and each reads back to the same luminance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrtool/scan/picture.h"
#include "tests/qrtool/scan/picture_tools.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBlock = 16;
// The blocks of the test picture, left to right, and their luminance on white paper: neutral
// greys read the same in every form; red and blue show the colour channels in their order;
// the transparent and the half-transparent black show the paper behind.
const char* const kColours[] = {"#000000", "#FFFFFF", "#808080", "#FF0000", "#0000FF", "none", "rgba(0,0,0,0.5)"};
constexpr int kNeutral = 3, kColoured = 5, kAll = 7;
const int kLuminance[] = {0, 255, 128, 76, 29, 255, 128};

// Centre of block i.
int block_luminance(const Picture& picture, int i) {
  return picture.luminance[static_cast<size_t>(kBlock / 2) * picture.width + i * kBlock + kBlock / 2];
}

}  // namespace

TEST(Picture, FormsOfPngAndJpeg) {
  const struct {
    const char* name;
    std::vector<std::string> options;  // before the output file, which is form:path
    const char* form;
    int blocks;     // how many of the blocks the form keeps
    int tolerance;  // JPEG is lossy
  } cases[] = {
      {"rgb", {}, "PNG24", kColoured, 0},
      {"rgba", {}, "PNG32", kAll, 1},
      {"palette", {}, "PNG8", kColoured, 0},
      {"rgb 16 bits", {}, "PNG48", kColoured, 0},
      {"rgba 16 bits", {}, "PNG64", kAll, 1},
      {"interlaced", {"-interlace", "PNG"}, "PNG32", kAll, 1},
      {"grey", {"-type", "Grayscale"}, "PNG", kNeutral, 0},
      {"grey 16 bits", {"-type", "Grayscale", "-depth", "16"}, "PNG", kNeutral, 0},
      {"jpeg", {"-quality", "90"}, "JPEG", kColoured, 6},
      {"jpeg progressive", {"-quality", "90", "-interlace", "JPEG"}, "JPEG", kColoured, 6},
      {"jpeg grey", {"-type", "Grayscale"}, "JPEG", kNeutral, 3},
      {"jpeg four-colour", {"-colorspace", "CMYK", "-quality", "90"}, "JPEG", kColoured, 6},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-size", std::to_string(kBlock) + "x" + std::to_string(kBlock)};
    for (int i = 0; i < c.blocks; ++i) args.push_back(std::string("xc:") + kColours[i]);
    args.push_back("+append");
    args.insert(args.end(), c.options.begin(), c.options.end());
    // No extension: the reader must know the form by its signature.
    const std::string path = dir.file("picture");
    args.push_back(std::string(c.form) + ":" + path);
    ASSERT_TRUE(convert(args));
    Picture picture;
    ASSERT_EQ(read_picture(path.c_str(), &picture), 0);
    ASSERT_EQ(picture.width, c.blocks * kBlock);
    ASSERT_EQ(picture.height, kBlock);
    ASSERT_EQ(picture.luminance.size(), static_cast<size_t>(picture.width) * picture.height);
    for (int i = 0; i < c.blocks; ++i) {
      EXPECT_NEAR(block_luminance(picture, i), kLuminance[i], c.tolerance) << kColours[i];
    }
  }
}
