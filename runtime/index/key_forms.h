// The sortable byte forms of index keys. Keys compare as unsigned bytes, so every value is
// turned into bytes whose order is the order of the values:
//   character  the text itself, blank padded or cut to the key length (machine collation);
//   numeric    the IEEE 754 double, big-endian, sign bit set for values >= 0 and every bit
//              inverted for negative values (8 bytes);
//   date       the julian day number as such a double, 0 for an empty date (8 bytes);
//   datetime   julian day plus the fraction of the day, as a double (8 bytes);
//   logical    "T" or "F" (1 byte).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime::index {

enum class KeyType : char { kCharacter = 'C', kNumeric = 'N', kDate = 'D', kLogical = 'L' };

// Character keys are padded with blanks, the others with zero bytes: the leaf compression
// leaves that pad out at the end of a key.
inline char key_pad(KeyType type) { return type == KeyType::kCharacter ? ' ' : '\0'; }
inline uint16_t fixed_key_length(KeyType type) { return type == KeyType::kLogical ? 1 : 8; }

std::string character_key(std::string_view text, uint16_t length);
std::string numeric_key(double value);
double numeric_from_key(std::string_view key);
std::string logical_key(bool value);

std::string hex_encode(std::string_view bytes);

}  // namespace runtime::index
