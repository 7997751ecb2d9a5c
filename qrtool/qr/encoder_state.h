// The working state of one QR symbol encoding. It lives in the caller's frame (qr_encode_symbol
// keeps it on its stack), so that no call reads anything an earlier call left behind.
#pragma once

#include <cstdint>

#include "qrtool/qr/version_table.h"

namespace qr {

// The longest input that can fit any symbol: 7089 digits fill version 40-L in numeric mode,
// and no mode packs more characters into a bit. Longer input is rejected before it is looked
// at, so the segment list, which never has more entries than input bytes, cannot overrun.
constexpr int kMaxInputLength = 7089;

enum Mode : uint8_t { kModeNumeric = 0, kModeAlphanumeric = 1, kModeByte = 2, kModeKanji = 3 };

constexpr int16_t kNoSegment = -1;

// Segments as a doubly linked list over fixed arrays, so that merging two neighbours is
// constant work however many segments an alternating text produces.
struct SegmentList {
  int16_t head;
  int count;
  uint8_t mode[kMaxInputLength];
  int16_t length[kMaxInputLength];  // in input bytes; a kanji character counts 2
  int16_t prev[kMaxInputLength];
  int16_t next[kMaxInputLength];
};

struct BitStream {
  uint8_t bytes[kMaxDataCodewords];
  int bit_count;  // -1 once an append would have passed the capacity of version 40-L
};

// Cell flags of the module matrix.
constexpr uint8_t kFunction = 0x20;
constexpr uint8_t kFunctionDark = 0x10;
constexpr uint8_t kData = 0x02;
constexpr uint8_t kMasked = 0x01;

struct ModuleMatrix {
  int size;
  uint8_t cell[kMaxSize][kMaxSize];  // [row][column]
};

struct EncoderState {
  int level;
  int smallest_version;
  int version;
  int total_codewords;
  int mask;  // -1 until chosen
  SegmentList segments;
  BitStream bits;
  uint8_t codewords[kMaxTotalCodewords];
  ModuleMatrix matrix;
};

}  // namespace qr
