#include "qrtool/scan/qr_finder.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>

namespace {

// The local threshold copes with uneven light on scans and photos; on small, cleanly scaled
// pictures, whose modules are only a few pixels wide, it misses codes that the one threshold of
// the whole picture finds. Both searches run and their codes are joined.
constexpr std::array<ZXing::Binarizer, 2> kBinarizers = {ZXing::Binarizer::LocalAverage,
                                                         ZXing::Binarizer::GlobalHistogram};

FoundCode found_code(const ZXing::Result& result) {
  FoundCode code;
  const ZXing::ByteArray& bytes = result.bytes();
  code.text.assign(bytes.begin(), bytes.end());
  const ZXing::Position& corners = result.position();
  code.left = code.right = corners[0].x;
  code.top = code.bottom = corners[0].y;
  for (const ZXing::PointI& corner : corners) {
    code.left = std::min(code.left, corner.x);
    code.right = std::max(code.right, corner.x);
    code.top = std::min(code.top, corner.y);
    code.bottom = std::max(code.bottom, corner.y);
  }
  return code;
}

// The same code found by a second search: the same text, with the centre of one inside the
// other's box. Two printed copies of one code stay two codes.
bool same_code(const FoundCode& a, const FoundCode& b) {
  const int x = (b.left + b.right) / 2;
  const int y = (b.top + b.bottom) / 2;
  return a.text == b.text && a.left <= x && x <= a.right && a.top <= y && y <= a.bottom;
}

void add_codes(const ZXing::ImageView& view, ZXing::Binarizer binarizer, std::vector<FoundCode>* codes) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  // A scan or a photo may hold a small code among much else: the slower, thorough search.
  hints.setTryHarder(true);
  hints.setBinarizer(binarizer);
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
    if (!result.isValid()) continue;
    const FoundCode code = found_code(result);
    const auto known = [&code](const FoundCode& other) { return same_code(other, code); };
    if (std::none_of(codes->begin(), codes->end(), known)) codes->push_back(code);
  }
}

}  // namespace

std::vector<FoundCode> find_qr_codes(const Picture& picture) {
  std::vector<FoundCode> codes;
  if (picture.width <= 0 || picture.height <= 0) return codes;
  const ZXing::ImageView view(picture.luminance.data(), picture.width, picture.height, ZXing::ImageFormat::Lum);
  for (ZXing::Binarizer binarizer : kBinarizers) add_codes(view, binarizer, &codes);
  std::stable_sort(codes.begin(), codes.end(), [](const FoundCode& a, const FoundCode& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return codes;
}
