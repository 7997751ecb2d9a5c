// The common CRC-32 (as in zip and PNG) that guards the serialized text inside a frame.
#pragma once

#include <cstddef>
#include <cstdint>

// Reflected polynomial 0xEDB88320, initial value all ones, final complement; one byte at a
// time through a 256-entry table. The CRC of no bytes is 0.
uint32_t crc32(const void* bytes, size_t length);

// The table, built from the polynomial at compile time; a test rebuilds it bit by bit.
const uint32_t* crc32_table();
