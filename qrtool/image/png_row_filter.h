// The PNG row filters (ISO/IEC 15948, section 9) and the adaptive choice among them that
// libpng makes when it writes with its default filters: the filter whose output bytes, read as
// signed, have the smallest sum of magnitudes; on a tie the earlier type in the order None, Sub,
// Up, Average, Paeth.
#pragma once

#include <cstddef>
#include <vector>

class PngRowFilter {
 public:
  // Rows of row_bytes bytes with bpp bytes per pixel; the row before the first is all zero.
  PngRowFilter(size_t row_bytes, size_t bpp);

  // Filters row (row_bytes bytes) against the previous one; returns the filter type byte
  // followed by the filtered bytes (row_bytes + 1 in all), valid until the next call.
  const unsigned char* filter(const unsigned char* row);

 private:
  size_t row_bytes_, bpp_;
  std::vector<unsigned char> previous_;
  std::vector<unsigned char> best_, trial_;  // type byte + filtered bytes
};
