// A document flattened into ordered text fields, joined by tabs. The order carries all the
// structure: no names, lists preceded by their count, optional records by a presence flag,
// absent values as empty fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FieldSequence {
  uint16_t header = 0;              // byte 0 in the low byte, as in the document
  std::vector<std::string> fields;  // never hold a tab
  size_t position = 0;              // next field to read
};

// Appends a copy of text with every tab turned into a blank; null appends the empty field.
void sequence_append(FieldSequence* sequence, const char* text);

// Sum of the field lengths plus one tab between each two fields.
size_t sequence_joined_length(const FieldSequence& sequence);
// Writes the joined text and a terminating zero into buffer (joined length + 1 bytes).
void sequence_join(const FieldSequence& sequence, char* buffer);

// Splits text at every tab (two tabs in a row give an empty field, no tab gives one field)
// into a fresh sequence with the given header.
void parse_sequence(const char* text, size_t length, uint16_t header, FieldSequence* sequence);

// The next field, or null when the sequence is used up or the field is empty (absent value).
// Moves past the field in both cases when there is one.
const char* sequence_next(FieldSequence* sequence);

// Longest joined text this thread's encoder accepts, in bytes; 550 on every new thread.
int sequence_limit();
void set_sequence_limit(int limit);
