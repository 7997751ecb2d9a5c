// A document as a field sequence and back.
#pragma once

#include "qrtool/codec/field_sequence.h"
#include "qrtool/document/document.h"

// Fills an empty sequence with the header and the fields of the document, in the fixed order
// of its kind; derived amounts are left out. A header naming no known kind gives no fields.
int serialize_document(FieldSequence* sequence, const Document* document);

// Builds the document that the sequence's header names from its fields, reading from the
// sequence's position. Malformed numbers become 0 and missing fields absent values; a header
// naming no known kind leaves *out_document untouched and succeeds. Returns 0, or ERROR_IO
// when memory runs out.
int deserialize_document(FieldSequence* sequence, Document** out_document);
