// A document as quorvex XML text: the vocabulary the XML reader accepts, with the derived
// amounts, in one compact line.
#pragma once

#include <cstddef>

#include "qrtool/document/document.h"

// The namespace of quorvex documents, written on every root element.
inline constexpr const char* kQuorvexNamespace = "urn:quorvex:document:1.0";
inline constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// On success *out_text (when given) is a new malloc'd zero-terminated text owned by the caller
// and *out_length (when given) its length. Elements are written only for present values with
// non-empty text, records and lists only when they hold something. A header naming no kind or
// document type fails with code 9; a version other than 0 writes nothing and succeeds.
int write_xml_document(const Document* document, char** out_text, size_t* out_length);
