#include "qrtool/qr/segments.h"

#include <cstring>

namespace qr {

namespace {

constexpr int kCapacityBits = kMaxDataCodewords * 8;

// Character-count widths by mode (numeric, alphanumeric, byte, kanji) and version group.
constexpr int kCountWidth[4][kGroupCount] = {
    {10, 12, 14},
    {9, 11, 13},
    {8, 16, 16},
    {8, 10, 12},
};

constexpr int kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};

bool is_kanji_pair(const uint8_t* text, int i, int length) {
  if (i + 1 >= length) return false;
  const uint8_t lead = text[i];
  const uint8_t trail = text[i + 1];
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEB))) return false;
  if (trail < 0x40) return false;
  // Past these the pair's value leaves the 13-bit kanji range.
  if (lead == 0x9F && trail >= 0xFD) return false;
  if (lead == 0xEB && trail >= 0xC0) return false;
  return true;
}

Mode single_mode(uint8_t c) {
  if (c >= '0' && c <= '9') return kModeNumeric;
  if (alphanumeric_value(c) >= 0) return kModeAlphanumeric;
  return kModeByte;
}

Mode mode_of(const SegmentList& s, int16_t i) { return static_cast<Mode>(s.mode[i]); }

bool has_mode(const SegmentList& s, int16_t i, Mode mode) {
  return i != kNoSegment && s.mode[i] == mode;
}

int cost_of(const SegmentList& s, int16_t i, int group) {
  return segment_cost(mode_of(s, i), s.length[i], group);
}

// The segment into absorbs its neighbour from: lengths add up and from leaves the list.
void absorb(SegmentList* s, int16_t into, int16_t from) {
  s->length[into] = static_cast<int16_t>(s->length[into] + s->length[from]);
  const int16_t before = s->prev[from];
  const int16_t after = s->next[from];
  if (before != kNoSegment) s->next[before] = after; else s->head = after;
  if (after != kNoSegment) s->prev[after] = before;
  --s->count;
}

void append_bits(BitStream* bits, uint32_t value, int width) {
  if (bits->bit_count < 0) return;
  if (bits->bit_count + width > kCapacityBits) {
    bits->bit_count = -1;
    return;
  }
  // A byte's worth at a time, most significant bits first.
  while (width > 0) {
    const int used = bits->bit_count & 7;
    const int take = width < 8 - used ? width : 8 - used;
    const uint32_t chunk = (value >> (width - take)) & ((1u << take) - 1);
    bits->bytes[bits->bit_count >> 3] |= static_cast<uint8_t>(chunk << (8 - used - take));
    bits->bit_count += take;
    width -= take;
  }
}

void append_numeric(const uint8_t* p, int n, BitStream* bits) {
  int i = 0;
  for (; i + 3 <= n; i += 3) {
    append_bits(bits, (p[i] - '0') * 100 + (p[i + 1] - '0') * 10 + (p[i + 2] - '0'), 10);
  }
  if (n - i == 2) append_bits(bits, (p[i] - '0') * 10 + (p[i + 1] - '0'), 7);
  if (n - i == 1) append_bits(bits, p[i] - '0', 4);
}

void append_alphanumeric(const uint8_t* p, int n, BitStream* bits) {
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    append_bits(bits, 45 * alphanumeric_value(p[i]) + alphanumeric_value(p[i + 1]), 11);
  }
  if (i < n) append_bits(bits, alphanumeric_value(p[i]), 6);
}

void append_kanji(const uint8_t* p, int n, BitStream* bits) {
  for (int i = 0; i + 1 < n; i += 2) {
    const int v = (p[i] << 8) | p[i + 1];
    const int offset = (v - 0x8140 >= 0 && v - 0x8140 <= 0x1EBC) ? v - 0x8140 : v - 0xC140;
    append_bits(bits, (offset >> 8) * 0xC0 + (offset & 0xFF), 13);
  }
}

}  // namespace

int count_width(Mode mode, int group) { return kCountWidth[mode][group]; }

int segment_cost(Mode mode, int n, int group) {
  const int header = 4 + count_width(mode, group);
  switch (mode) {
    case kModeNumeric:
      return header + 10 * (n / 3) + (n % 3 == 1 ? 4 : n % 3 == 2 ? 7 : 0);
    case kModeAlphanumeric:
      return header + 11 * (n / 2) + 6 * (n % 2);
    case kModeByte:
      return header + 8 * n;
    case kModeKanji:
      return header + 13 * (n / 2);
  }
  return 0;
}

int alphanumeric_value(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
  }
  return -1;
}

void classify(const uint8_t* text, int length, SegmentList* s) {
  s->head = kNoSegment;
  s->count = 0;
  int16_t last = kNoSegment;
  for (int i = 0; i < length;) {
    const bool kanji = is_kanji_pair(text, i, length);
    const Mode mode = kanji ? kModeKanji : single_mode(text[i]);
    const int16_t n = kanji ? 2 : 1;
    if (last != kNoSegment && s->mode[last] == mode) {
      s->length[last] = static_cast<int16_t>(s->length[last] + n);
    } else {
      const int16_t k = static_cast<int16_t>(s->count++);
      s->mode[k] = mode;
      s->length[k] = n;
      s->prev[k] = last;
      s->next[k] = kNoSegment;
      if (last != kNoSegment) s->next[last] = k; else s->head = k;
      last = k;
    }
    i += n;
  }
}

void merge_numeric_alphanumeric(SegmentList* s, int group) {
  int16_t i = s->head;
  while (i != kNoSegment && s->next[i] != kNoSegment) {
    const int16_t j = s->next[i];
    const bool pair = (s->mode[i] == kModeNumeric && s->mode[j] == kModeAlphanumeric) ||
                      (s->mode[i] == kModeAlphanumeric && s->mode[j] == kModeNumeric);
    if (!pair) {
      i = j;
      continue;
    }
    const int separate = cost_of(*s, i, group) + cost_of(*s, j, group);
    const int joined = segment_cost(kModeAlphanumeric, s->length[i] + s->length[j], group);
    if (joined >= separate) {
      i = j;
      continue;
    }
    const int16_t before = s->prev[i];
    const int16_t after = s->next[j];
    // Instead of joining the pair, one of its halves may go into a neighbouring byte segment.
    int front = 0;
    if (has_mode(*s, before, kModeByte)) {
      front = segment_cost(kModeByte, s->length[before] + s->length[i], group) + cost_of(*s, j, group);
      if (joined + segment_cost(kModeByte, s->length[before], group) < front) front = 0;
    }
    int back = 0;
    if (has_mode(*s, after, kModeByte)) {
      back = cost_of(*s, i, group) + segment_cost(kModeByte, s->length[j] + s->length[after], group);
      if (back > joined + segment_cost(kModeByte, s->length[after], group)) back = 0;
    }
    const bool take_front = front != 0 && (back == 0 || front < back);
    const bool take_back = back != 0 && !take_front;
    if (take_front) {
      absorb(s, before, i);
      i = j;  // the index now holds the pair's second half
    } else if (take_back) {
      s->mode[j] = kModeByte;
      absorb(s, j, after);
    } else {
      if (has_mode(*s, after, kModeAlphanumeric)) absorb(s, j, after);
      s->mode[i] = kModeAlphanumeric;
      absorb(s, i, j);
      if (has_mode(*s, before, kModeAlphanumeric)) {
        absorb(s, before, i);
        i = s->next[before];
      }
    }
  }
}

void merge_bytes(SegmentList* s, int group) {
  const int byte_header = 4 + count_width(kModeByte, group);
  int16_t k = s->head;
  while (k != kNoSegment && s->next[k] != kNoSegment) {
    const int16_t j = s->next[k];
    const int16_t before = s->prev[k];
    const int16_t after = s->next[j];
    int joined = 8 * (s->length[k] + s->length[j]);
    if (!has_mode(*s, before, kModeByte)) joined += byte_header;
    if (has_mode(*s, after, kModeByte)) joined -= byte_header;
    if (joined >= cost_of(*s, k, group) + cost_of(*s, j, group)) {
      k = j;
      continue;
    }
    if (has_mode(*s, before, kModeByte)) {
      absorb(s, before, k);
      k = before;
    }
    const int16_t second = s->next[k];
    const int16_t third = s->next[second];
    if (has_mode(*s, third, kModeByte)) absorb(s, second, third);
    s->mode[k] = kModeByte;
    absorb(s, k, second);
    if (s->prev[k] != kNoSegment) k = s->prev[k];
  }
}

void append_segments(const uint8_t* text, const SegmentList& s, int group, BitStream* bits) {
  const uint8_t* p = text;
  for (int16_t i = s.head; i != kNoSegment; i = s.next[i]) {
    const Mode mode = mode_of(s, i);
    const int n = s.length[i];
    append_bits(bits, kModeIndicator[mode], 4);
    append_bits(bits, mode == kModeKanji ? n / 2 : n, count_width(mode, group));
    switch (mode) {
      case kModeNumeric: append_numeric(p, n, bits); break;
      case kModeAlphanumeric: append_alphanumeric(p, n, bits); break;
      case kModeByte: for (int k = 0; k < n; ++k) append_bits(bits, p[k], 8); break;
      case kModeKanji: append_kanji(p, n, bits); break;
    }
    if (bits->bit_count < 0) return;
    p += n;
  }
}

void encode_segments(const uint8_t* text, int length, int group, SegmentList* segments,
                     BitStream* bits) {
  classify(text, length, segments);
  merge_numeric_alphanumeric(segments, group);
  merge_bytes(segments, group);
  std::memset(bits->bytes, 0, sizeof bits->bytes);
  bits->bit_count = 0;
  append_segments(text, *segments, group, bits);
}

bool choose_version(const uint8_t* text, int length, int requested, EncoderState* state) {
  state->smallest_version = 0;
  for (int group = requested > 0 ? version_group(requested) : 0; group < kGroupCount; ++group) {
    encode_segments(text, length, group, &state->segments, &state->bits);
    if (state->bits.bit_count < 0) continue;
    const int needed = (state->bits.bit_count + 7) / 8;
    for (int v = kGroupFirst[group]; v <= kGroupLast[group]; ++v) {
      if (version_info(v).data_codewords[state->level] >= needed) {
        state->smallest_version = v;
        break;
      }
    }
    if (state->smallest_version) break;
  }
  if (!state->smallest_version) return false;
  if (requested != 0 && requested < state->smallest_version) return false;
  state->version = requested ? requested : state->smallest_version;
  return true;
}

void add_terminator_and_padding(int data_codewords, BitStream* bits) {
  const int free_bits = 8 * data_codewords - bits->bit_count;
  bits->bit_count += free_bits >= 4 ? 4 : free_bits;  // the stream is zero-filled already
  bits->bit_count = (bits->bit_count + 7) / 8 * 8;
  for (int k = bits->bit_count / 8, pad = 0; k < data_codewords; ++k, pad ^= 1) {
    bits->bytes[k] = pad ? 0x11 : 0xEC;
  }
  bits->bit_count = 8 * data_codewords;
}

}  // namespace qr
