// Reading a quorvex XML document (root Pay, Invoice or InvoiceItems) into the document model.
#pragma once

#include <cstddef>

#include "qrtool/document/document.h"

// Parses length bytes of xml and builds the document it holds. On success *out_document is a new
// document owned by the caller; for a root of any other name it is left untouched and 0 is still
// returned. Only what the conversion needs is checked (number syntax, names of enumerations and
// sets, the root's type attribute); the document's rules are left to its validate operation.
int read_xml_document(const char* xml, size_t length, Document** out_document);
