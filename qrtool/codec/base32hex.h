// Base32hex (RFC 4648 section 7): the text form of a frame, made of the characters that a QR
// code's alphanumeric mode holds most compactly.
#pragma once

#include <cstddef>

// Writes ceil(8 * count / 5) characters, most significant bit first, without "=" padding.
// *out_text is a new malloc'd zero-terminated text owned by the caller.
int base32hex_encode(const unsigned char* bytes, size_t count, char** out_text, size_t* out_length);

// Accepts trailing "=" padding; any other character outside the upper-case alphabet fails
// with code 1. A last group of r characters gives floor(5 * r / 8) bytes. *out_bytes is a new
// malloc'd block (with a zero byte after the *out_length bytes) owned by the caller.
int base32hex_decode(const char* text, size_t length, unsigned char** out_bytes, size_t* out_length);
