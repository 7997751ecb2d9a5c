// A look at an XML text's markup before it is parsed: the parser compares each attribute of an
// element with all the earlier ones, so an element with very many of them costs the square.
#pragma once

#include <cstddef>

// More attributes than any quorvex document's element has: the root carries a type and a few
// namespace declarations, every other element none.
constexpr int kMaxAttributesPerElement = 256;

// The line (from 1) of the first start tag with more than kMaxAttributesPerElement attributes,
// or 0 when there is none. The text may be in any encoding the parser detects by its first
// bytes (UTF-8 and other ASCII-based encodings, UTF-16 and UCS-4 in either byte order).
// Comments, CDATA sections, processing instructions and the document type declaration are
// skipped; a text that is not well-formed is left to the parser.
int crowded_start_tag_line(const char* xml, size_t length);
