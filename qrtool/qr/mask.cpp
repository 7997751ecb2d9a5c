#include "qrtool/qr/mask.h"

#include <cstdint>
#include <cstring>

#include "qrtool/qr/matrix.h"

namespace qr {

namespace {

constexpr int kRunPenalty = 3;  // scores run length - 2 from a run of 5 on
constexpr int kBlockPenalty = 3;
constexpr int kFinderPenalty = 40;
constexpr int kBalancePenalty = 10;

}  // namespace

int run_penalty(const uint8_t* line, int n) {
  int score = 0;
  int run = 1;
  for (int i = 1; i <= n; ++i) {
    if (i < n && line[i] == line[i - 1]) {
      ++run;
      continue;
    }
    if (run >= 5) score += kRunPenalty + run - 5;
    run = 1;
  }
  return score;
}

// Dark, light, dark, dark, dark, light, dark with a light module on both sides, and four
// light modules on at least one side.
int finder_penalty(const uint8_t* line, int n) {
  int score = 0;
  for (int p = 0; p + 7 <= n; ++p) {
    const uint8_t* q = line + p;
    if (!(q[0] & ~q[1] & q[2] & q[3] & q[4] & ~q[5] & q[6] & 1)) continue;
    if (q[-1] | q[7]) continue;
    const bool light_before = !(q[-4] | q[-3] | q[-2] | q[-1]);
    const bool light_after = !(q[7] | q[8] | q[9] | q[10]);
    if (light_before || light_after) score += kFinderPenalty;
  }
  return score;
}

bool mask_condition(int mask, int i, int j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
  return false;
}

void apply_mask(int mask, ModuleMatrix* m) {
  for (int i = 0; i < m->size; ++i) {
    uint8_t* row = m->cell[i];
    for (int j = 0; j < m->size; ++j) {
      if (row[j] & kFunction) continue;
      const uint8_t data = (row[j] & kData) >> 1;
      row[j] = static_cast<uint8_t>((row[j] & kData) | (data ^ (mask_condition(mask, i, j) ? 1 : 0)));
    }
  }
}

int penalty_score(const ModuleMatrix& m) {
  const int n = m.size;
  // The colour of every module once, rows and columns, padded with light modules.
  uint8_t rows[kMaxSize][kMaxSize + 8];
  uint8_t columns[kMaxSize][kMaxSize + 8];
  std::memset(rows, 0, sizeof rows);
  std::memset(columns, 0, sizeof columns);
  int dark_count = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const uint8_t dark = (m.cell[i][j] & (kFunctionDark | kMasked)) ? 1 : 0;
      rows[i][j + 4] = dark;
      columns[j][i + 4] = dark;
      dark_count += dark;
    }
  }

  int score = 0;
  for (int i = 0; i < n; ++i) {
    score += run_penalty(rows[i] + 4, n) + run_penalty(columns[i] + 4, n);
    score += finder_penalty(rows[i] + 4, n) + finder_penalty(columns[i] + 4, n);
  }
  for (int i = 0; i + 1 < n; ++i) {
    const uint8_t* a = rows[i] + 4;
    const uint8_t* b = rows[i + 1] + 4;
    for (int j = 0; j + 1 < n; ++j) {
      const int sum = a[j] + a[j + 1] + b[j] + b[j + 1];
      if (sum == 0 || sum == 4) score += kBlockPenalty;
    }
  }
  const int light_count = n * n - dark_count;
  const int deviation = 50 - 100 * light_count / (n * n);
  score += (deviation < 0 ? -deviation : deviation) / 5 * kBalancePenalty;
  return score;
}

int choose_mask(int level, ModuleMatrix* m) {
  int best = 0;
  int best_score = 0;
  for (int mask = 0; mask < kMaskCount; ++mask) {
    apply_mask(mask, m);
    write_format_information(level, mask, m);
    const int score = penalty_score(*m);
    if (mask == 0 || score < best_score) {
      best = mask;
      best_score = score;
    }
  }
  apply_mask(best, m);
  write_format_information(level, best, m);
  return best;
}

}  // namespace qr
