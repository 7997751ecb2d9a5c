#include "qrtool/cli/standard_input.h"

#include <cstdlib>
#include <cstring>

#include "qrtool/base/error_state.h"

namespace {

constexpr int kPieceBuffer = 2048;
constexpr char kEndOfTransmission = 4;

// Length of the piece to keep; *stop is set when the piece holds an end of transmission.
size_t kept_length(const char* piece, size_t length, bool* stop) {
  for (size_t i = length; i > 0; --i) {
    if (piece[i - 1] == kEndOfTransmission) {
      *stop = true;
      return i - 1;
    }
  }
  return length;
}

}  // namespace

int read_standard_input(std::FILE* in, char** text, size_t* length) {
  size_t size = 0;
  char* block = static_cast<char*>(std::malloc(1));
  if (!block) return set_error_message(ERROR_IO, "Not enough memory. ");
  block[0] = '\0';
  char piece[kPieceBuffer];
  bool stop = false;
  while (!stop && std::fgets(piece, kPieceBuffer, in)) {
    const size_t n = kept_length(piece, std::strlen(piece), &stop);
    char* grown = static_cast<char*>(std::realloc(block, size + n + 1));
    if (!grown) {
      std::free(block);
      return set_error_message(ERROR_IO, "Not enough memory. ");
    }
    block = grown;
    std::memcpy(block + size, piece, n);
    size += n;
    block[size] = '\0';
  }
  *text = block;
  *length = size;
  return 0;
}
