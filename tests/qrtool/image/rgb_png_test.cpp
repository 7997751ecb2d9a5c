#include "qrtool/image/rgb_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qrtool/base/text_buffer.h"

namespace {

// An image whose rows give every filter type its turn: smooth gradients (Sub, Average, Paeth),
// rows repeated from the one above (Up), noise (None), white and black rows.
struct Image {
  int width, height;
  std::vector<std::vector<unsigned char>> rows;
};

Image test_image(int width, int height, uint32_t seed) {
  Image image{width, height, {}};
  uint32_t state = seed;
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (int y = 0; y < height; ++y) {
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    const int kind = static_cast<int>(next() >> 29);
    if (kind == 0 && y > 0) {
      row = image.rows.back();
    } else {
      for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) {
          const int smooth = x * (c + 1) + y * (3 - c) + (kind == 1 ? x * x / 7 : 0);
          const int noise = static_cast<int>(next() >> 24);
          const int value = kind <= 3 ? smooth : kind <= 5 ? noise : kind == 6 ? 0xFF : 0;
          row[3 * x + c] = static_cast<unsigned char>(value);
        }
      }
    }
    image.rows.push_back(row);
  }
  return image;
}

std::string ours(const Image& image) {
  TextBuffer buffer;
  EXPECT_EQ(text_buffer_init(&buffer), 0);
  EXPECT_TRUE(write_rgb_png(image.width, image.height,
                            [&image](int y) { return image.rows[y].data(); }, &buffer));
  std::string bytes(reinterpret_cast<char*>(buffer.data), buffer.size);
  text_buffer_release(&buffer);
  return bytes;
}

// libpng itself with its default settings, as cairo's writer calls it for an opaque image.
std::string libpngs(const Image& image) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), length);
      },
      nullptr);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 0xFF;
  png_set_bKGD(png, info, &white);
  png_write_info(png, info);
  for (const auto& row : image.rows) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// Sizes around the places where the writer's choices change: the shrunk zlib window (up to
// 16 KiB of filtered rows), an image data stream of several 8192-byte IDAT chunks.
TEST(RgbPng, SameBytesAsLibpngForImagesOfEveryFilter) {
  const struct {
    int width, height;
  } sizes[] = {{1, 1}, {2, 3}, {29, 29}, {85, 16}, {100, 54}, {100, 55}, {101, 200}, {640, 97}};
  for (const auto& size : sizes) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      const Image image = test_image(size.width, size.height, seed);
      EXPECT_EQ(ours(image), libpngs(image)) << size.width << " x " << size.height << ", seed " << seed;
    }
  }
}

}  // namespace
