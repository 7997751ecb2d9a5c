#include "qrtool/base/text_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "qrtool/base/error_state.h"

namespace {
constexpr size_t kStep = 1024;
}

int text_buffer_init(TextBuffer* buffer) {
  buffer->data = static_cast<unsigned char*>(std::malloc(kStep));
  buffer->capacity = buffer->data ? kStep : 0;
  buffer->position = 0;
  buffer->size = 0;
  return buffer->data ? 0 : ERROR_IO;
}

void text_buffer_release(TextBuffer* buffer) {
  std::free(buffer->data);
  *buffer = TextBuffer{nullptr, 0, 0, 0};
}

int text_buffer_write(TextBuffer* buffer, const void* bytes, size_t n) {
  if (buffer->position + n > buffer->capacity) {
    const size_t grown = buffer->capacity + n / kStep * kStep + kStep;
    auto* data = static_cast<unsigned char*>(std::realloc(buffer->data, grown));
    if (!data) return ERROR_IO;
    buffer->data = data;
    buffer->capacity = grown;
  }
  if (n) std::memcpy(buffer->data + buffer->position, bytes, n);
  buffer->position += n;
  buffer->size = std::max(buffer->size, buffer->position);
  return 0;
}

void text_buffer_rewind(TextBuffer* buffer) { buffer->position = 0; }

size_t text_buffer_read(TextBuffer* buffer, void* out, size_t n) {
  const size_t count = std::min(n, text_buffer_remaining(buffer));
  if (count) std::memcpy(out, buffer->data + buffer->position, count);
  buffer->position += count;
  return count;
}

size_t text_buffer_remaining(const TextBuffer* buffer) { return buffer->size - buffer->position; }
