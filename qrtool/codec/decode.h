// The way back: a quorvex base32hex text to the document it carries.
#pragma once

#include <cstddef>

#include "qrtool/document/document.h"

// Decodes the base32hex text, decompresses the payload, checks its CRC-32 and builds the
// document from its fields with the derived amounts computed. *out_document is a new document
// owned by the caller. A damaged text fails with the code of the step that finds it: 1
// (base32hex), 8 (no header, unknown kind or version), 3 (LZMA data), 5 (a payload length that
// does not match the frame), 2 (checksum mismatch), 15 (a field with a character that XML cannot
// hold: a control character, a NUL, U+FFFE or U+FFFF, or bytes that are not UTF-8).
int decode_document(const char* text, size_t length, Document** out_document);
