// liblzma's raw LZMA1 decoder, an implementation independent of the encoder under test.
#pragma once

#include <cstddef>
#include <vector>

// Decodes a stream without header or end marker, with lc 3, lp 0, pb 2 and a 0x20000 dictionary,
// into exactly size bytes. Fails the calling test (and returns what it has) when liblzma cannot.
std::vector<unsigned char> liblzma_raw_decode(const unsigned char* stream, size_t length, size_t size);
