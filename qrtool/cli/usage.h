#pragma once

#include <cstdio>

// The usage text, written row by row as the tool always has (spelling and tabs included).
void write_usage(std::FILE* out);
