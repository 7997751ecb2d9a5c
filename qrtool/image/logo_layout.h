// Where the logo image and the QR symbol lie in a composed image, and which logo file belongs
// to a document kind, rotation, colour variation and frame choice.
#pragma once

#include <string>

enum LogoRotation { kLogoBottom = 0, kLogoTop = 1, kLogoLeft = 2, kLogoRight = 3 };
enum LogoVariation { kLogoDark = 0, kLogoMedium = 1, kLogoLight = 2, kLogoGray = 3 };
// The quorvex types that have logo images (the high four bits of header byte 0).
enum LogoKind { kLogoPay = 0, kLogoInvoice = 1, kLogoItems = 2 };

constexpr int logo_kind_count = 3;
constexpr int logo_rotation_count = 4;
constexpr int logo_variation_count = 4;

// "pay-left-gray-no_frame.png": kind, rotation and variation words, "-no_frame" without frame.
// Every index must be in range.
std::string logo_file_name(int kind, int rotation, int variation, bool frame);

struct LogoLayout {
  int width;   // the composed image
  int height;
  double logo_x;  // where the logo image is painted
  double logo_y;
  double symbol_x;  // the symbol's square, quiet zone included
  double symbol_y;
  int symbol_side;
};

// A frame logo keeps its own size and holds the symbol inside; a strip (frame cleared) lies
// beside a symbol as long as the strip. rotation must be in range.
LogoLayout logo_layout(int logo_width, int logo_height, int rotation, bool frame);
