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
