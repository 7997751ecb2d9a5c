#include "qrtool/qr/matrix.h"

#include <cstring>

#include "qrtool/qr/version_table.h"

namespace qr {

namespace {

void set_function(ModuleMatrix* m, int row, int column, bool dark) {
  m->cell[row][column] = dark ? (kFunction | kFunctionDark) : kFunction;
}

bool inside(const ModuleMatrix& m, int row, int column) {
  return row >= 0 && row < m.size && column >= 0 && column < m.size;
}

// Finder pattern centred at (row, column) with its light separator, clipped to the symbol.
void draw_finder(ModuleMatrix* m, int row, int column) {
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      if (!inside(*m, row + dy, column + dx)) continue;
      const int ring = dx * dx > dy * dy ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
      set_function(m, row + dy, column + dx, ring != 2 && ring != 4);
    }
  }
}

void draw_alignment(ModuleMatrix* m, int row, int column) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int ring = dx * dx > dy * dy ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
      set_function(m, row + dy, column + dx, ring != 1);
    }
  }
}

void reserve_format_areas(ModuleMatrix* m) {
  const int n = m->size;
  for (int i = 0; i <= 8; ++i) {
    set_function(m, 8, i, false);
    set_function(m, i, 8, false);
  }
  for (int i = 0; i < 8; ++i) {
    set_function(m, 8, n - 1 - i, false);
    set_function(m, n - 1 - i, 8, false);
  }
}

void draw_version_information(int version, ModuleMatrix* m) {
  const int bits = version_bits(version);
  const int n = m->size;
  for (int i = 0; i < 18; ++i) {
    const bool dark = (bits >> i) & 1;
    set_function(m, n - 11 + i % 3, i / 3, dark);
    set_function(m, i / 3, n - 11 + i % 3, dark);
  }
}

void draw_alignment_patterns(int version, ModuleMatrix* m) {
  const VersionInfo& info = version_info(version);
  if (info.alignment_count == 0) return;
  int centres[7] = {6};
  for (int i = 0; i < info.alignment_count; ++i) centres[i + 1] = info.alignment[i];
  const int count = info.alignment_count + 1;
  for (int a = 0; a < count; ++a) {
    for (int b = 0; b < count; ++b) {
      // Centres on a finder pattern are dropped.
      if (m->cell[centres[b]][centres[a]] & kFunction) continue;
      draw_alignment(m, centres[b], centres[a]);
    }
  }
}

void draw_timing_patterns(ModuleMatrix* m) {
  for (int i = 8; i <= m->size - 9; ++i) {
    set_function(m, 6, i, i % 2 == 0);
    set_function(m, i, 6, i % 2 == 0);
  }
}

}  // namespace

void draw_function_patterns(int version, ModuleMatrix* m) {
  m->size = symbol_size(version);
  for (int r = 0; r < m->size; ++r) std::memset(m->cell[r], 0, m->size);
  draw_finder(m, 3, 3);
  draw_finder(m, 3, m->size - 4);
  draw_finder(m, m->size - 4, 3);
  reserve_format_areas(m);
  if (version >= 7) draw_version_information(version, m);
  draw_alignment_patterns(version, m);
  draw_timing_patterns(m);
}

void place_codewords(const uint8_t* codewords, int count, ModuleMatrix* m) {
  const int n = m->size;
  const int total_bits = count * 8;
  int bit = 0;
  bool upward = true;
  for (int right = n - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;  // the vertical timing pattern takes column 6
    for (int step = 0; step < n; ++step) {
      const int row = upward ? n - 1 - step : step;
      for (int column = right; column >= right - 1; --column) {
        if (m->cell[row][column] & kFunction) continue;
        if (bit < total_bits && ((codewords[bit >> 3] >> (7 - (bit & 7))) & 1)) m->cell[row][column] = kData;
        ++bit;
      }
    }
    upward = !upward;
  }
}

void write_format_information(int level, int mask, ModuleMatrix* m) {
  const int bits = format_bits(level, mask);
  const int n = m->size;
  auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
  for (int i = 0; i <= 5; ++i) set_function(m, i, 8, bit(i));
  set_function(m, 7, 8, bit(6));
  set_function(m, 8, 8, bit(7));
  set_function(m, 8, 7, bit(8));
  for (int i = 9; i < 15; ++i) set_function(m, 8, 14 - i, bit(i));
  for (int i = 0; i < 8; ++i) set_function(m, 8, n - 1 - i, bit(i));
  for (int i = 8; i < 15; ++i) set_function(m, n - 15 + i, 8, bit(i));
  set_function(m, n - 8, 8, true);
}

}  // namespace qr
