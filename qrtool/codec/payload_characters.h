// The characters a decoded payload's fields may hold: those of XML 1.0 documents, in UTF-8,
// since every field ends up as the text of an XML element.
#pragma once

#include <cstddef>

// 0 when every field of the tab-joined fields is well-formed UTF-8 of characters that XML 1.0
// allows (tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 to
// U+10FFFF). Otherwise records ERROR_PAYLOAD_CHARACTER naming the first offending character and
// its field (counted from 1) and returns the code.
int check_payload_characters(const char* fields, size_t length);
