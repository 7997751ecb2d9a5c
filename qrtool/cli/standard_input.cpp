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

// Room for at least needed bytes: the block doubles, so that a long input is copied a few times
// in all instead of once for every piece.
bool reserve(char** block, size_t* capacity, size_t needed) {
  if (needed <= *capacity) return true;
  const size_t grown = needed > 2 * *capacity ? needed : 2 * *capacity;
  char* moved = static_cast<char*>(std::realloc(*block, grown));
  if (!moved) return false;
  *block = moved;
  *capacity = grown;
  return true;
}

}  // namespace

int read_standard_input(std::FILE* in, char** text, size_t* length) {
  size_t size = 0;
  size_t capacity = kPieceBuffer;
  char* block = static_cast<char*>(std::malloc(capacity));
  if (!block) return set_error_message(ERROR_IO, "Not enough memory. ");
  block[0] = '\0';
  char piece[kPieceBuffer];
  bool stop = false;
  while (!stop && std::fgets(piece, kPieceBuffer, in)) {
    const size_t n = kept_length(piece, std::strlen(piece), &stop);
    if (!reserve(&block, &capacity, size + n + 1)) {
      std::free(block);
      return set_error_message(ERROR_IO, "Not enough memory. ");
    }
    std::memcpy(block + size, piece, n);
    size += n;
    block[size] = '\0';
  }
  *text = block;
  *length = size;
  return 0;
}
