// The independent QR decoders the tests read our symbols with: ZXing-C++ in process and
// zbarimg as a child process. A symbol counts only when a decoder gives back the exact bytes.
#pragma once

#include <optional>
#include <string>

// Decodes a module matrix in the layout of qr_encode_symbol, drawn with a quiet zone.
std::optional<std::string> zxing_decode_matrix(const unsigned char* matrix, int n);

// Decodes a PNG file (read with cairo) with ZXing.
std::optional<std::string> zxing_decode_png(const std::string& path);

// Runs zbarimg on a PNG file and returns the raw bytes of the one symbol found.
std::optional<std::string> zbar_decode_png(const std::string& path);

// Path of zbarimg; the tests fail (never skip) when it is missing.
const char* zbarimg_path();
