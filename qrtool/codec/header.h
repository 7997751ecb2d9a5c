// The document header at the front of a quorvex text, read without decompressing anything:
// the image side picks the logo by the document kind it names.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the whole base32hex text and gives its first two bytes as a little-endian value:
// the low byte is header byte 0 (quorvex type in its high four bits, version in its low four),
// the high byte is header byte 1 (document type, reserved). Texts shorter than four
// characters fail with code 8, texts that are not base32hex with code 1.
int read_header(const char* text, size_t length, uint16_t* out_header);

// 0 Pay, 1 Invoice, 2 InvoiceItems.
inline int header_quorvex_type(uint16_t header) { return (header >> 4) & 0x0F; }
inline int header_version(uint16_t header) { return header & 0x0F; }
inline int header_document_type(uint16_t header) { return (header >> 12) & 0x0F; }

// Only version 0 of the three kinds is defined: a later one may order its fields differently.
inline bool header_known(uint16_t header) { return header_version(header) == 0 && header_quorvex_type(header) <= 2; }

// The length of text without the blanks, tabs and line breaks at its end: a text piped from a
// file, typed on a terminal or encoded with its line feed ends in a break that is not part of it.
size_t without_trailing_space(const char* text, size_t length);

// Whether the text, trailing space aside, is base32hex whose header names a known kind and
// version: what a QR code must hold to be read as a quorvex document. Records no error that
// callers rely on.
bool is_quorvex_text(const char* text, size_t length);
