#include "qrtool/image/rgb_png.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "qrtool/codec/crc32.h"
#include "qrtool/image/png_row_filter.h"

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kBytesPerPixel = 3;

// A chunk: data length (4 bytes, big-endian), type (4), data, CRC-32 of type and data (4).
constexpr size_t kChunkLength = 0, kChunkType = 4, kChunkData = 8, kChunkFrame = 12;

// IHDR data (ISO/IEC 15948, 11.2.2):
//   offset  size  field
//        0     4  width, big-endian
//        4     4  height, big-endian
//        8     1  bit depth: 8
//        9     1  colour type: 2, truecolour (RGB)
//       10     1  compression method, filter method, interlace method: 0 each (12 the last)
constexpr size_t kIhdrWidth = 0, kIhdrHeight = 4, kIhdrBitDepth = 8, kIhdrColourType = 9;
constexpr size_t kIhdrSize = 13;
constexpr unsigned char kBitDepth = 8, kTruecolour = 2;

// bKGD data for truecolour: red, green and blue, 16 bits each.
constexpr unsigned char kWhiteBackground[] = {0, 0xFF, 0, 0xFF, 0, 0xFF};

// libpng's zlib settings for image data: default level and memory, the filtered strategy
// (rows are filtered), and one IDAT chunk every time its 8192-byte output buffer fills.
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;
constexpr size_t kIdatBytes = 8192;
// Images of at most 16 KiB of filtered rows get a smaller window...
constexpr size_t kSmallData = 16384;
constexpr size_t kLookahead = 262;  // zlib's MIN_LOOKAHEAD: what the window holds beyond the data

void put_u32(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value >> 24);
  at[1] = static_cast<unsigned char>(value >> 16);
  at[2] = static_cast<unsigned char>(value >> 8);
  at[3] = static_cast<unsigned char>(value);
}

bool write_chunk(TextBuffer* buffer, const char* type, const unsigned char* data, size_t length) {
  std::vector<unsigned char> chunk(kChunkFrame + length);
  put_u32(&chunk[kChunkLength], static_cast<uint32_t>(length));
  for (int i = 0; i < 4; ++i) chunk[kChunkType + i] = static_cast<unsigned char>(type[i]);
  for (size_t i = 0; i < length; ++i) chunk[kChunkData + i] = data[i];
  put_u32(&chunk[kChunkData + length], crc32(&chunk[kChunkType], 4 + length));
  return text_buffer_write(buffer, chunk.data(), chunk.size()) == 0;
}

// ...halved while the data and the lookahead still fit into half of it.
int window_bits(size_t data_size) {
  int bits = kWindowBits;
  if (data_size > kSmallData) return bits;
  for (size_t half = size_t{1} << (bits - 1); data_size + kLookahead <= half; half >>= 1) --bits;
  return bits;
}

// libpng then writes into the first IDAT's zlib header the smallest window that holds the data
// (the lookahead not counted) and makes the header's check bits fit again.
void shrink_stream_header(unsigned char* header, size_t data_size) {
  if (data_size > kSmallData) return;
  unsigned cmf = header[0];
  if ((cmf & 0x0F) != Z_DEFLATED || (cmf & 0xF0) > 0x70) return;
  unsigned info = cmf >> 4;
  unsigned half = 1u << (info + 7);
  if (data_size > half) return;
  do {
    half >>= 1;
    --info;
  } while (info > 0 && data_size <= half);
  cmf = (cmf & 0x0F) | (info << 4);
  header[0] = static_cast<unsigned char>(cmf);
  unsigned flags = header[1] & 0xE0;
  flags += 0x1F - ((cmf << 8) + flags) % 0x1F;
  header[1] = static_cast<unsigned char>(flags);
}

// The filtered rows through zlib into IDAT chunks.
class ImageData {
 public:
  ImageData(TextBuffer* buffer, size_t data_size) : buffer_(buffer), data_size_(data_size) {}
  ~ImageData() {
    if (started_) deflateEnd(&stream_);
  }

  bool start() {
    started_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits(data_size_),
                            kMemLevel, Z_FILTERED) == Z_OK;
    rewind_output();
    return started_;
  }

  bool add(const unsigned char* bytes, size_t length) {
    stream_.next_in = const_cast<unsigned char*>(bytes);
    stream_.avail_in = static_cast<uInt>(length);
    while (stream_.avail_in > 0) {
      if (deflate(&stream_, Z_NO_FLUSH) != Z_OK) return false;
      if (stream_.avail_out == 0 && !write_output()) return false;
    }
    return true;
  }

  bool finish() {
    for (;;) {
      const int status = deflate(&stream_, Z_FINISH);
      if (status == Z_STREAM_END) return stream_.avail_out == kIdatBytes || write_output();
      if (status != Z_OK) return false;
      if (stream_.avail_out == 0 && !write_output()) return false;
    }
  }

 private:
  void rewind_output() {
    stream_.next_out = output_.data();
    stream_.avail_out = static_cast<uInt>(output_.size());
  }

  bool write_output() {
    if (first_) shrink_stream_header(output_.data(), data_size_);
    first_ = false;
    const bool written = write_chunk(buffer_, "IDAT", output_.data(), kIdatBytes - stream_.avail_out);
    rewind_output();
    return written;
  }

  TextBuffer* buffer_;
  size_t data_size_;
  z_stream stream_{};
  bool started_ = false, first_ = true;
  std::vector<unsigned char> output_ = std::vector<unsigned char>(kIdatBytes);
};

}  // namespace

bool write_rgb_png(int width, int height, const RgbRow& row, TextBuffer* buffer) {
  unsigned char header[kIhdrSize] = {};
  put_u32(&header[kIhdrWidth], static_cast<uint32_t>(width));
  put_u32(&header[kIhdrHeight], static_cast<uint32_t>(height));
  header[kIhdrBitDepth] = kBitDepth;
  header[kIhdrColourType] = kTruecolour;
  if (text_buffer_write(buffer, kSignature, sizeof kSignature) ||
      !write_chunk(buffer, "IHDR", header, sizeof header) ||
      !write_chunk(buffer, "bKGD", kWhiteBackground, sizeof kWhiteBackground)) {
    return false;
  }
  const size_t row_bytes = static_cast<size_t>(width) * kBytesPerPixel;
  ImageData data(buffer, (row_bytes + 1) * static_cast<size_t>(height));
  if (!data.start()) return false;
  PngRowFilter filter(row_bytes, kBytesPerPixel);
  for (int y = 0; y < height; ++y) {
    if (!data.add(filter.filter(row(y)), row_bytes + 1)) return false;
  }
  return data.finish() && write_chunk(buffer, "IEND", nullptr, 0);
}
