// The quorvex text of a document: XML in, base32hex out.
#pragma once

#include <cstddef>

// Reads the XML document, validates, serializes and frames it; on success *out_text is a new
// malloc'd zero-terminated base32hex text owned by the caller, and *out_length its length.
int encode_xml(const char* xml, size_t length, char** out_text, size_t* out_length);
