#include "qrtool/image/png_row_filter.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum FilterType : unsigned char { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// A filtered byte's weight in the choice: the byte read as signed, made positive.
size_t magnitude(unsigned char v) { return v < 128 ? v : 256u - v; }

// The predictors of each filter from the bytes left (a), above (b) and above left (c).
int predict_sub(int a, int, int) { return a; }
int predict_up(int, int b, int) { return b; }
int predict_average(int a, int b, int) { return (a + b) / 2; }
int predict_paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters row into out with predict and returns the sum of magnitudes; gives up once the sum
// reaches limit (looked at a block at a time), since such a filter cannot be chosen.
template <typename Predict>
size_t apply(const unsigned char* row, const unsigned char* up, size_t n, size_t bpp, size_t limit,
             unsigned char* out, Predict predict) {
  constexpr size_t kBlock = 64;
  size_t sum = 0;
  size_t i = 0;
  for (; i < bpp && i < n; ++i) {
    out[i] = static_cast<unsigned char>(row[i] - predict(0, up[i], 0));
    sum += magnitude(out[i]);
  }
  while (i < n && sum < limit) {
    const size_t end = std::min(n, i + kBlock);
    for (; i < end; ++i) {
      out[i] = static_cast<unsigned char>(row[i] - predict(row[i - bpp], up[i], up[i - bpp]));
      sum += magnitude(out[i]);
    }
  }
  return sum;
}

}  // namespace

PngRowFilter::PngRowFilter(size_t row_bytes, size_t bpp)
    : row_bytes_(row_bytes), bpp_(bpp), previous_(row_bytes, 0), best_(row_bytes + 1),
      trial_(row_bytes + 1) {}

const unsigned char* PngRowFilter::filter(const unsigned char* row) {
  best_[0] = kNone;
  std::copy(row, row + row_bytes_, best_.begin() + 1);
  size_t best_sum = 0;
  for (size_t i = 0; i < row_bytes_; ++i) best_sum += magnitude(row[i]);

  // A row like the one above: Up makes it all zero, which no filter after it beats and the two
  // before it reach only for a row of zeros.
  if (best_sum > 0 && std::equal(row, row + row_bytes_, previous_.begin())) {
    best_[0] = kUp;
    std::fill(best_.begin() + 1, best_.end(), 0);
    return best_.data();
  }

  const unsigned char* up = previous_.data();
  unsigned char* out = trial_.data() + 1;
  auto try_filter = [&](FilterType type, size_t sum) {
    if (sum >= best_sum) return;
    best_sum = sum;
    trial_[0] = type;
    std::swap(best_, trial_);
    out = trial_.data() + 1;
  };
  try_filter(kSub, apply(row, up, row_bytes_, bpp_, best_sum, out, predict_sub));
  try_filter(kUp, apply(row, up, row_bytes_, bpp_, best_sum, out, predict_up));
  try_filter(kAverage, apply(row, up, row_bytes_, bpp_, best_sum, out, predict_average));
  try_filter(kPaeth, apply(row, up, row_bytes_, bpp_, best_sum, out, predict_paeth));

  std::copy(row, row + row_bytes_, previous_.begin());
  return best_.data();
}
