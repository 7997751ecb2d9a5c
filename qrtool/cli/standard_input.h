#pragma once

#include <cstddef>
#include <cstdio>

// Reads the stream whole, in text mode, in line-oriented pieces of at most 2047 characters.
// A piece holding the character 4 (end of transmission) ends the input at the last such
// character of that piece. *text is a new malloc'd zero-terminated block, *length its length
// without the zero. Returns 0, or -3 when memory runs out.
int read_standard_input(std::FILE* in, char** text, size_t* length);
