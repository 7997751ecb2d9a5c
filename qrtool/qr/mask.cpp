#include "qrtool/qr/mask.h"

#include <cstdint>

#include "qrtool/qr/matrix.h"

namespace qr {

namespace {

constexpr int kBlockPenalty = 3;
constexpr int kFinderPenalty = 40;
constexpr int kBalancePenalty = 10;

// The mask conditions repeat every 12 rows and every 12 columns (they depend on i and j only
// through i mod 2, i mod 3, i div 2 mod 2 and the same of j).
constexpr int kPeriod = 12;

// The lines of versions 1 to 11 fit into one word, those up to 27 into two: the mask search
// scores them in as many words as they need.

// Shifts that move module p + k (k > 0: right, towards lower bits) or p - k into bit p.
template <int K, int W>
Line<W> ahead(const Line<W>& x) {
  static_assert(K > 0 && K < 64);
  Line<W> out;
  for (int w = 0; w < W; ++w) out.word[w] = x.word[w] >> K | (w + 1 < W ? x.word[w + 1] << (64 - K) : 0);
  return out;
}

template <int K, int W>
Line<W> behind(const Line<W>& x) {
  static_assert(K > 0 && K < 64);
  Line<W> out;
  for (int w = 0; w < W; ++w) out.word[w] = x.word[w] << K | (w > 0 ? x.word[w - 1] >> (64 - K) : 0);
  return out;
}

template <int W>
Line<W> operator&(const Line<W>& a, const Line<W>& b) {
  Line<W> out;
  for (int w = 0; w < W; ++w) out.word[w] = a.word[w] & b.word[w];
  return out;
}
template <int W>
Line<W> operator|(const Line<W>& a, const Line<W>& b) {
  Line<W> out;
  for (int w = 0; w < W; ++w) out.word[w] = a.word[w] | b.word[w];
  return out;
}
template <int W>
Line<W> operator^(const Line<W>& a, const Line<W>& b) {
  Line<W> out;
  for (int w = 0; w < W; ++w) out.word[w] = a.word[w] ^ b.word[w];
  return out;
}
template <int W>
Line<W> operator~(const Line<W>& a) {
  Line<W> out;
  for (int w = 0; w < W; ++w) out.word[w] = ~a.word[w];
  return out;
}

// Bit counting without the POPCNT instruction, which the x86-64 baseline lacks and which the
// compiler would otherwise replace by a library call.
int popcount(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555;
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
}

template <int W>
int popcount(const Line<W>& a) {
  int count = 0;
  for (int w = 0; w < W; ++w) count += popcount(a.word[w]);
  return count;
}

// Bits 0 .. count - 1.
template <int W>
Line<W> first_bits(int count) {
  Line<W> line{};
  for (int w = 0; w < W; ++w) {
    const int bits = count - 64 * w;
    line.word[w] = bits >= 64 ? ~uint64_t{0} : bits <= 0 ? 0 : (uint64_t{1} << bits) - 1;
  }
  return line;
}

// The first W words of a full line; the words after them are 0 in a symbol that small.
template <int W>
Line<W> narrow(const ModuleLine& x) {
  Line<W> out;
  for (int w = 0; w < W; ++w) out.word[w] = x.word[w];
  return out;
}

void set_bit(ModuleLine* line, int j, bool value) {
  const uint64_t bit = uint64_t{1} << (j & 63);
  line->word[j >> 6] = value ? (line->word[j >> 6] | bit) : (line->word[j >> 6] & ~bit);
}

// Every row and every column of a symbol as bit lines.
template <int W>
struct SymbolLines {
  int size;
  Line<W> row[kMaxSize];
  Line<W> column[kMaxSize];
};

template <int W>
int run_penalty(const Line<W>& line, int n) {
  // Every window of 5 equal modules scores 1, every run holding such windows 2 more: a run of
  // length L >= 5 holds L - 4 windows and so scores L - 2.
  const Line<W> equal = ~(line ^ ahead<1>(line)) & first_bits<W>(n - 1);
  const Line<W> five = equal & ahead<1>(equal) & ahead<2>(equal) & ahead<3>(equal);
  return popcount(five) + 2 * popcount(five & ~behind<1>(five));
}

// Dark, light, dark, dark, dark, light, dark with a light module on both sides, and four
// light modules on at least one side.
template <int W>
int finder_penalty(const Line<W>& x) {
  const Line<W> pattern = x & ~ahead<1>(x) & ahead<2>(x) & ahead<3>(x) & ahead<4>(x) & ~ahead<5>(x) &
                          ahead<6>(x) & ~behind<1>(x) & ~ahead<7>(x);
  const Line<W> light_before = ~(behind<1>(x) | behind<2>(x) | behind<3>(x) | behind<4>(x));
  const Line<W> light_after = ~(ahead<7>(x) | ahead<8>(x) | ahead<9>(x) | ahead<10>(x));
  return kFinderPenalty * popcount(pattern & (light_before | light_after));
}

// Rule 2: 2 x 2 squares of one colour in rows a and b.
template <int W>
int block_count(const Line<W>& a, const Line<W>& b, const Line<W>& pairs) {
  const Line<W> vertical = ~(a ^ b);
  return popcount(vertical & ahead<1>(vertical) & ~(a ^ ahead<1>(a)) & pairs);
}

template <int W>
int score_lines(const SymbolLines<W>& s) {
  const int n = s.size;
  const Line<W> pairs = first_bits<W>(n - 1);
  int score = 0;
  int dark = 0;
  for (int i = 0; i < n; ++i) {
    score += run_penalty(s.row[i], n) + run_penalty(s.column[i], n);
    score += finder_penalty(s.row[i]) + finder_penalty(s.column[i]);
    dark += popcount(s.row[i]);
  }
  for (int i = 0; i + 1 < n; ++i) score += kBlockPenalty * block_count(s.row[i], s.row[i + 1], pairs);
  const int light = n * n - dark;
  const int deviation = 50 - 100 * light / (n * n);
  return score + (deviation < 0 ? -deviation : deviation) / 5 * kBalancePenalty;
}

template <int M>
constexpr bool condition(int i, int j) {
  if constexpr (M == 0) return (i + j) % 2 == 0;
  if constexpr (M == 1) return i % 2 == 0;
  if constexpr (M == 2) return j % 3 == 0;
  if constexpr (M == 3) return (i + j) % 3 == 0;
  if constexpr (M == 4) return (i / 2 + j / 3) % 2 == 0;
  if constexpr (M == 5) return (i * j) % 2 + (i * j) % 3 == 0;
  if constexpr (M == 6) return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
  if constexpr (M == 7) return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  return false;
}

template <int M>
void apply(ModuleMatrix* m) {
  for (int i = 0; i < m->size; ++i) {
    uint8_t* row = m->cell[i];
    for (int j = 0; j < m->size; ++j) {
      const uint8_t c = row[j];
      const uint8_t masked = static_cast<uint8_t>((c & kData) | (((c & kData) >> 1) ^ condition<M>(i, j)));
      row[j] = (c & kFunction) ? c : masked;
    }
  }
}

bool is_dark(uint8_t cell) { return (cell & (kFunctionDark | kMasked)) != 0; }

// The symbol split by cell kind, so that each mask is scored by whole-line operations: the
// dark modules are the masked data bits outside the function patterns, plus the dark
// function modules.
struct MaskSearch {
  ModuleLine data_row[kMaxSize], function_row[kMaxSize], dark_function_row[kMaxSize];
  ModuleLine data_column[kMaxSize], function_column[kMaxSize], dark_function_column[kMaxSize];
  ModuleLine pattern_row[kPeriod];     // the mask condition along a row i, by i mod 12
  ModuleLine pattern_column[kPeriod];  // along a column j, by j mod 12
};

void split_cells(const ModuleMatrix& m, MaskSearch* s) {
  const int n = m.size;
  for (int i = 0; i < n; ++i) {
    s->data_row[i] = s->function_row[i] = s->dark_function_row[i] = ModuleLine{};
    s->data_column[i] = s->function_column[i] = s->dark_function_column[i] = ModuleLine{};
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const uint8_t c = m.cell[i][j];
      const bool function = c & kFunction;
      const bool data = !function && (c & kData);
      const bool dark_function = function && (c & kFunctionDark);
      set_bit(&s->data_row[i], j, data);
      set_bit(&s->function_row[i], j, function);
      set_bit(&s->dark_function_row[i], j, dark_function);
      set_bit(&s->data_column[j], i, data);
      set_bit(&s->function_column[j], i, function);
      set_bit(&s->dark_function_column[j], i, dark_function);
    }
  }
}

template <int M>
void make_patterns(int n, MaskSearch* s) {
  for (int r = 0; r < kPeriod; ++r) {
    ModuleLine row{}, column{};
    for (int k = 0; k < n; ++k) {
      row.word[k >> 6] |= uint64_t{condition<M>(r, k)} << (k & 63);
      column.word[k >> 6] |= uint64_t{condition<M>(k, r)} << (k & 63);
    }
    s->pattern_row[r] = row;
    s->pattern_column[r] = column;
  }
}

void make_patterns(int mask, int n, MaskSearch* s) {
  switch (mask) {
    case 0: make_patterns<0>(n, s); break;
    case 1: make_patterns<1>(n, s); break;
    case 2: make_patterns<2>(n, s); break;
    case 3: make_patterns<3>(n, s); break;
    case 4: make_patterns<4>(n, s); break;
    case 5: make_patterns<5>(n, s); break;
    case 6: make_patterns<6>(n, s); break;
    case 7: make_patterns<7>(n, s); break;
  }
}

// The format information is the only function part that changes with the mask.
void refresh_format_cells(const ModuleMatrix& m, MaskSearch* s) {
  const int n = m.size;
  auto refresh = [&](int i, int j) {
    const bool dark = m.cell[i][j] & kFunctionDark;
    set_bit(&s->dark_function_row[i], j, dark);
    set_bit(&s->dark_function_column[j], i, dark);
  };
  for (int k = 0; k <= 8; ++k) {
    refresh(8, k);
    refresh(k, 8);
  }
  for (int k = n - 8; k < n; ++k) {
    refresh(8, k);
    refresh(k, 8);
  }
}

template <int W>
int score_lines_under_mask(int n, const MaskSearch& s) {
  SymbolLines<W> lines;
  lines.size = n;
  for (int i = 0; i < n; ++i) {
    lines.row[i] = narrow<W>(((s.data_row[i] ^ s.pattern_row[i % kPeriod]) & ~s.function_row[i]) | s.dark_function_row[i]);
    lines.column[i] = narrow<W>(((s.data_column[i] ^ s.pattern_column[i % kPeriod]) & ~s.function_column[i]) |
                                s.dark_function_column[i]);
  }
  return score_lines(lines);
}

int score_mask(int mask, const ModuleMatrix& m, MaskSearch* s) {
  const int n = m.size;
  make_patterns(mask, n, s);
  refresh_format_cells(m, s);
  switch ((n + 63) / 64) {
    case 1: return score_lines_under_mask<1>(n, *s);
    case 2: return score_lines_under_mask<2>(n, *s);
    default: return score_lines_under_mask<3>(n, *s);
  }
}

}  // namespace

int run_penalty(const ModuleLine& line, int n) { return run_penalty<3>(line, n); }

int finder_penalty(const ModuleLine& line, int) { return finder_penalty<3>(line); }

bool mask_condition(int mask, int i, int j) {
  switch (mask) {
    case 0: return condition<0>(i, j);
    case 1: return condition<1>(i, j);
    case 2: return condition<2>(i, j);
    case 3: return condition<3>(i, j);
    case 4: return condition<4>(i, j);
    case 5: return condition<5>(i, j);
    case 6: return condition<6>(i, j);
    case 7: return condition<7>(i, j);
  }
  return false;
}

void apply_mask(int mask, ModuleMatrix* m) {
  switch (mask) {
    case 0: apply<0>(m); break;
    case 1: apply<1>(m); break;
    case 2: apply<2>(m); break;
    case 3: apply<3>(m); break;
    case 4: apply<4>(m); break;
    case 5: apply<5>(m); break;
    case 6: apply<6>(m); break;
    case 7: apply<7>(m); break;
  }
}

int penalty_score(const ModuleMatrix& m) {
  SymbolLines<3> lines;
  lines.size = m.size;
  for (int i = 0; i < m.size; ++i) lines.row[i] = lines.column[i] = ModuleLine{};
  for (int i = 0; i < m.size; ++i) {
    for (int j = 0; j < m.size; ++j) {
      const bool dark = is_dark(m.cell[i][j]);
      set_bit(&lines.row[i], j, dark);
      set_bit(&lines.column[j], i, dark);
    }
  }
  return score_lines(lines);
}

void mask_scores(int level, ModuleMatrix* m, int* scores) {
  // What apply_mask and penalty_score would give for each mask, without touching the data
  // cells: the symbol is split once, then every mask is a few operations per line.
  MaskSearch search;
  split_cells(*m, &search);
  for (int mask = 0; mask < kMaskCount; ++mask) {
    write_format_information(level, mask, m);
    scores[mask] = score_mask(mask, *m, &search);
  }
}

int choose_mask(int level, ModuleMatrix* m) {
  int scores[kMaskCount];
  mask_scores(level, m, scores);
  int best = 0;
  for (int mask = 1; mask < kMaskCount; ++mask) {
    if (scores[mask] < scores[best]) best = mask;
  }
  apply_mask(best, m);
  write_format_information(level, best, m);
  return best;
}

}  // namespace qr
