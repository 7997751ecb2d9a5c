// The quorvex text of a picture of its QR code: what quorvexdecode --image decodes.
#pragma once

#include <cstddef>
#include <cstdio>

// Reads the picture and gives the text of its first QR code, in reading order, that holds a
// quorvex text; the text then goes through the same decoding as one read from standard input.
// When the picture holds other QR codes, each is named on notes in one line by its place.
// *out_text is a new malloc'd zero-terminated block owned by the caller. Fails with code 14
// when the picture cannot be read (-3 when memory runs out), 12 when it holds no QR code that
// can be decoded, 13 when none of its QR codes holds a quorvex text.
int read_quorvex_picture(const char* path, std::FILE* notes, char** out_text, size_t* out_length);
