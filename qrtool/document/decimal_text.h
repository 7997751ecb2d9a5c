// The one text form of a decimal amount, shared by the serialized fields and the XML writer,
// so that a document written either way reads back to the same value.
#pragma once

#include <string>

// "%.8f" (eight decimals, correctly rounded, at any length), the last "," turned into "." for
// a locale with a decimal comma, then trailing zeros and a trailing point removed:
// 12.5 -> "12.5", 100 -> "100", 0.123456789 -> "0.12345679", 0.000000001 -> "0".
std::string decimal_text(double value);

// Reads a decimal as documents hold it: with the dot, or, under a run-time locale with a decimal
// comma, with the last "." taken as ",". False when the text does not read to its end either way.
bool read_decimal(const char* text, double* value);
