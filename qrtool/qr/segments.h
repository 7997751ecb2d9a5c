// The data encoding of a QR symbol: classification of the input into mode segments, the two
// merging passes that trade header bits against denser modes, the bit stream, the version
// choice and the terminator and pad codewords.
#pragma once

#include <cstdint>

#include "qrtool/qr/encoder_state.h"

namespace qr {

// Version groups that share the widths of the character-count fields: 1-9, 10-26, 27-40.
constexpr int kGroupCount = 3;
constexpr int kGroupFirst[kGroupCount] = {1, 10, 27};
constexpr int kGroupLast[kGroupCount] = {9, 26, 40};

constexpr int version_group(int version) { return version > 26 ? 2 : version > 9 ? 1 : 0; }

int count_width(Mode mode, int group);
// Bits of a segment of n input bytes in mode, header included.
int segment_cost(Mode mode, int n, int group);

// Alphanumeric value of a character, or -1 outside the 45-character set.
int alphanumeric_value(uint8_t c);

void classify(const uint8_t* text, int length, SegmentList* segments);
void merge_numeric_alphanumeric(SegmentList* segments, int group);
void merge_bytes(SegmentList* segments, int group);
void append_segments(const uint8_t* text, const SegmentList& segments, int group, BitStream* bits);

// Segments and bit stream for the version group: classify, both merges, the bits.
void encode_segments(const uint8_t* text, int length, int group, SegmentList* segments,
                     BitStream* bits);

// Picks the version (the smallest that fits when requested is 0) and leaves its bit stream in
// the state; returns false when the data fits no version or the requested one is too small.
bool choose_version(const uint8_t* text, int length, int requested, EncoderState* state);

// Terminator, bit padding to a whole byte and the 0xEC/0x11 pad codewords up to capacity.
void add_terminator_and_padding(int data_codewords, BitStream* bits);

}  // namespace qr
