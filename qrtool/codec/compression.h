// The compressed part of a frame: from frame offset 2, the payload length (two bytes, low byte
// first) followed by a raw LZMA stream that carries neither properties nor a size.
//
//   offset  size  content
//   0       2     payload length n (checksum + serialized text), little-endian
//   2       ...   LZMA stream: lc 3, lp 0, pb 2, dictionary 0x20000, no end marker
#pragma once

#include <cstddef>

// Room a frame needs after its two header bytes for a serialized text of text_length bytes:
// b = (len + 4) + (len + 4) / 3 + 130, enough for the encoder even on incompressible input.
size_t frame_bound(size_t text_length);

// Writes the length field and the stream into out_tail, which has *capacity bytes of room;
// *capacity becomes the bytes written (2 + stream size). Payloads above 65535 bytes cannot be
// described by the length field and fail with code 3, as does an encoder failure.
int compress_payload(const unsigned char* payload, size_t length, unsigned char* out_tail,
                     size_t* capacity);

// Decodes a tail to exactly the size its length field gives. *out_bytes is a new malloc'd block
// (with a zero byte after the *out_length bytes) owned by the caller. A stream that ends before
// that size is reached fails with code 5, damaged data with code 3.
int decompress_payload(const unsigned char* tail, size_t length, unsigned char** out_bytes,
                       size_t* out_length);
