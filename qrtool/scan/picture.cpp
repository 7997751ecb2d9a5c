#include "qrtool/scan/picture.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "qrtool/base/error_state.h"
#include "qrtool/base/file_io.h"

namespace {

// The first bytes by which each format names itself.
constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<unsigned char, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};  // start of image, next marker

template <size_t N>
bool starts_with(const unsigned char* bytes, size_t count, const std::array<unsigned char, N>& signature) {
  return count >= N && std::memcmp(bytes, signature.data(), N) == 0;
}

}  // namespace

int read_picture(const char* path, Picture* out) {
  if (!path || !out) return set_error_message(ERROR_NULL_POINTER, "Picture cannot be NULL. ");
  std::FILE* file = open_regular_file(path);
  if (!file) {
    if (errno == ENOMEM) return set_error_message(ERROR_IO, "Not enough memory. ");
    return set_error_message(ERROR_PICTURE_FILE, "Cannot open picture file. ");
  }
  unsigned char head[kPngSignature.size()] = {};
  const size_t count = std::fread(head, 1, sizeof head, file);
  int status = 0;
  if (std::ferror(file) || std::fseek(file, 0, SEEK_SET) != 0) {
    status = set_error_message(ERROR_PICTURE_FILE, "Cannot open picture file. ");
  } else if (starts_with(head, count, kPngSignature)) {
    status = read_png_picture(file, out);
  } else if (starts_with(head, count, kJpegSignature)) {
    status = read_jpeg_picture(file, out);
  } else {
    status = set_error_message(ERROR_PICTURE_FILE, "Picture file is neither PNG nor JPEG. ");
  }
  std::fclose(file);
  return status;
}

unsigned char luminance_of(unsigned red, unsigned green, unsigned blue) {
  // The luma weights of ITU-R BT.601 (0.299, 0.587, 0.114) in 1024ths, rounded.
  return static_cast<unsigned char>((306 * red + 601 * green + 117 * blue + 512) >> 10);
}
