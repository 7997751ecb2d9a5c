// The quorvex text of a document: XML in, base32hex out.
//
// Frame, base32hex-encoded as a whole:
//   offset  size  content
//   0       1     header byte 0: quorvex type (high four bits), version (low four bits)
//   1       1     header byte 1: document type (high four bits), reserved (low four bits)
//   2       2     payload length n, little-endian
//   4       ...   raw LZMA stream of the payload (see compression.h)
// Payload:
//   0       4     CRC-32 of the serialized text, little-endian
//   4       n-4   the serialized text, fields joined by tabs, no terminating zero
#pragma once

#include <cstddef>

#include "qrtool/document/document.h"

// Validates, serializes and frames the document; *out_text is a new malloc'd zero-terminated
// base32hex text owned by the caller, and *out_length (when given) its length.
int encode_document(const Document* document, char** out_text, size_t* out_length);

// Reads the XML document, validates, serializes and frames it; on success *out_text is a new
// malloc'd zero-terminated base32hex text owned by the caller, and *out_length its length.
int encode_xml(const char* xml, size_t length, char** out_text, size_t* out_length);

// As encode_xml; on success the document read is handed over in *out_document, or released
// (and *out_document set to null) when discard is set. On failure it is always released.
int encode_xml_keep_document(const char* xml, size_t length, char** out_text, size_t* out_length,
                             Document** out_document, bool discard);
