// A growable in-memory byte stream: the XML writer builds its text in one, the PNG stream
// writer collects its bytes in one.
#pragma once

#include <cstddef>

struct TextBuffer {
  unsigned char* data;
  size_t capacity;
  size_t position;
  size_t size;  // the highest position written
};

// A new buffer: capacity 1024, position 0, size 0. Returns 0, or -3 when memory runs out.
int text_buffer_init(TextBuffer* buffer);
void text_buffer_release(TextBuffer* buffer);
// Writes n bytes at the position; grows the capacity by n rounded down to 1024 plus 1024
// when it is too small. Returns 0, or -3 when memory runs out (the buffer is unchanged).
int text_buffer_write(TextBuffer* buffer, const void* bytes, size_t n);
void text_buffer_rewind(TextBuffer* buffer);
// Copies at most size - position bytes from the position; returns how many were copied.
size_t text_buffer_read(TextBuffer* buffer, void* out, size_t n);
size_t text_buffer_remaining(const TextBuffer* buffer);
