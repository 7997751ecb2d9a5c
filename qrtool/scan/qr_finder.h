// The QR codes of a picture, found and decoded by ZXing-C++.
#pragma once

#include <string>
#include <vector>

#include "qrtool/scan/picture.h"

struct FoundCode {
  std::string text;  // the symbol's bytes exactly as encoded
  // The code's bounding box in the picture, in pixels.
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Every QR code that decodes without error, each once, in reading order: by the top edge, then
// by the left edge. Codes that are found but cannot be decoded are left out.
std::vector<FoundCode> find_qr_codes(const Picture& picture);
